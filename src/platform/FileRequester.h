// The desktop's file requester for opening and saving a file: "zenity" when it is installed.
// Where there is none (or dialogs are switched off), the caller asks for a typed path instead.
#pragma once

#include "platform/UString.h"

namespace plat {

struct FileRequest {
    enum class Result { Chosen, Cancelled, Unavailable };
    Result result = Result::Unavailable;
    UString path;  // the chosen file when Chosen
};

// title: the window title; filter: "Description (*.ext) :ext"; folder: where it starts; save:
// a save requester (asks before replacing a file). Blocks until the requester is closed.
FileRequest requestFile(const UString& title, const UString& filter, const UString& folder, bool save);

}  // namespace plat
