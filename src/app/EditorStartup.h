// The level editor's own program: the resource folder as working folder, a window for its
// 960 x 600 screen, the board data and the editor's loop.
#pragma once

// Everything before the loop: folders, globals the editor uses, the window, the data, the
// editor's set-up. The editor is then in `editor`.
void editorStartup();
// editorStartup, then the editor's loop until "exit" or a quit key ends the program.
void editorProgram();
