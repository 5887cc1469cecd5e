# The tutorial script: hints in file order, ids 1, 2, 3 ... (the profile stores the done flags by
# position). Hint 1 must be finished on the first tree visit: the tree screen's buttons work only
# once it is done. While hint 5 is active the tree screen's buttons still work; while hint 6 is
# active the possible-move arrows may show.
#
# Level numbers in MAIN_GAME / TREE_SCREEN count within the set; the quest opens the tree screen
# with level 1 before the first board and with level n + 1 after board n is won.
#
# A board counts as drawn (LEVEL_DRAWED) also during its two-second start delay, while it is still
# hidden: hints that wait for the drawn board also wait SHOWN ms after the screen started.

SHOWN = ("TIME_ELAPSED", "2500")
# A panel blocks the board: it waits until no tile is selected, pressed, flying or falling, so it
# never swallows a swap half made.
IDLE = ("BOARD_IDLE", None)

PANEL = "gfx/gui/tutorial/panel.png"   # 210 x 210 (its frame 190 x 190)
LINE = 24                              # characters a text line of the panel holds
# Beside the board on its left: the first boards (at most 11 columns with the ring) leave the
# panel's frame clear of every cell.
GAME_POS = (0, 205)
# In the sky right of the tree's tip: clear of the tree, the shop, PLAY and the trash can.
TREE_POS = (590, 0)


def hints(first_board):
    # The first swap of level 1 is the one the level's fixed tiles set up (row 2, columns 3 and
    # 4 of the playable area, one more each on the board with its ring).
    r1, c1, r2, c2 = 3, 4, 3, 5
    assert first_board.tile[r1][c1] != first_board.tile[r2][c2]
    bonus = [
        (101, ["This is a bomb.", "Set it off to blast", "every tile around it."]),
        (102, ["This is a cross.", "It clears the tiles of", "its row and its column."]),
        (103, ["This bonus clears the", "tiles above and below it", "in its column."]),
        (104, ["This bonus clears the", "tiles left and right of", "it in its row."]),
        (107, ["This is a snow swirl.", "It makes tiles all over", "the board vanish."]),
    ]
    h = [
        dict(pos=TREE_POS, killer="CLICK",
             conds=[("TREE_SCREEN", "1")],
             txt=["Welcome to",
                  "The Quillmere!",
                  "Win stars on the boards,",
                  "then spend them here to",
                  "decorate your tree.",
                  "Press OK, then PLAY."]),
        dict(pos=GAME_POS, killer="CLICK",
             conds=[("MAIN_GAME", "1"), ("LEVEL_DRAWED", None), ("HINT_EXECUTED", "1"), SHOWN, IDLE],
             actions=[("LIGHT_UP",)],
             txt=["The glowing cells are",
                  "plates. A match on a",
                  "plate breaks it and",
                  "earns you a star. Break",
                  "every plate to win",
                  "the board."]),
        dict(pos=GAME_POS, killer="CLICK",
             conds=[("MAIN_GAME", "1"), ("HINT_EXECUTED", "6"), ("TIME_ELAPSED", "1500"), IDLE],
             txt=["Well done! Now clear the",
                  "other plates. In timed",
                  "play the clock at the",
                  "top counts down: finish",
                  "before it ends."]),
        dict(pos=GAME_POS, killer="CLICK",
             conds=[("MAIN_GAME", "2"), ("LEVEL_DRAWED", None), ("HINT_EXECUTED", "6"), SHOWN, IDLE],
             txt=["Chained tiles cannot be",
                  "moved. Line up two tiles",
                  "of the same kind with a",
                  "chained one to break its",
                  "chain. A double chain",
                  "needs two matches."]),
        # PLAY waits until the first ornament hangs; the last hint gives it back. Only that move
        # ends this hint, so its panel (without OK) stays up until then.
        dict(pos=TREE_POS, killer="PLAYER_TREE_PUT",
             conds=[("TREE_SCREEN", "2"), ("HINT_EXECUTED", "1")],
             actions=[("SET_TREE_BUTTON_PLAY_STATE", "1", "0")],
             txt=["You have stars to spend!",
                  "Pick an ornament in the",
                  "shop on the left, then",
                  "click the tree to hang",
                  "it. PLAY opens once an",
                  "ornament hangs."]),
        # Hint 6 is the one hint that lets the move arrows show: it carries the first swap.
        dict(pos=GAME_POS, killer="MATCH",
             conds=[("MAIN_GAME", "1"), ("HINT_EXECUTED", "2"), ("TIME_ELAPSED", "300"), IDLE],
             actions=[("SET_TILE_MATCH", str(r1), str(c1), str(r2), str(c2), "PRAWO")],
             txt=["Swap two neighbouring",
                  "tiles to line up three",
                  "or more of a kind. Press",
                  "OK, then make the swap",
                  "the arrows point at."]),
        dict(pos=GAME_POS, killer="CLICK",
             conds=[("MAIN_GAME", "3"), ("LEVEL_DRAWED", None), ("HINT_EXECUTED", "4"), SHOWN, IDLE],
             txt=["Match four or more tiles",
                  "with one swap and a tile",
                  "on the board turns into",
                  "a bonus. Click a bonus",
                  "twice or swap it with a",
                  "neighbour to set it off."]),
    ]
    for bid, txt in bonus:
        h.append(dict(pos=GAME_POS, killer="CLICK",
                      conds=[("MAIN_GAME_SCREEN", None), ("LEVEL_DRAWED", None), ("HINT_EXECUTED", "7"),
                             ("BONUS_SHOWED", str(bid)), SHOWN, IDLE],
                      actions=[("MAKE_ARROW", "BONUS", str(bid))],
                      txt=txt))
    h += [
        dict(pos=GAME_POS, killer="CLICK",
             conds=[("MAIN_GAME", "4"), ("LEVEL_DRAWED", None), ("HINT_EXECUTED", "7"), SHOWN, IDLE],
             actions=[("LIGHT_UP",)],
             txt=["Gold plates are tougher:",
                  "each one needs two",
                  "matches and pays a star",
                  "for both."]),
        dict(pos=GAME_POS, killer="CLICK",
             conds=[("MAIN_GAME", "5"), ("LEVEL_DRAWED", None), ("HINT_EXECUTED", "13"), SHOWN, IDLE],
             txt=["Gaps in the board stop",
                  "falling tiles. New tiles",
                  "appear below them, and",
                  "tiles slide down beside",
                  "them."]),
        dict(pos=TREE_POS, killer="CLICK",
             conds=[("TREE_SCREEN", "3"), ("HINT_EXECUTED", "5")],
             txt=["Garlands hang between",
                  "two points: click where",
                  "one should start, then",
                  "click again close by",
                  "where it ends."]),
        dict(pos=TREE_POS, killer="CLICK",
             conds=[("TREE_SCREEN", "5"), ("HINT_EXECUTED", "15")],
             txt=["Each board also pays a",
                  "star for every 500",
                  "points, and in timed",
                  "play one for every 40",
                  "seconds left."]),
        dict(pos=GAME_POS, killer="CLICK",
             conds=[("MAIN_GAME", "2"), ("HINT_EXECUTED", "4"), ("TIME_ELAPSED", "8000"), IDLE],
             txt=["Stuck? Wait a few",
                  "seconds and two arrows",
                  "will show you a swap."]),
        dict(pos=TREE_POS, killer="CLICK",
             conds=[("TREE_SCREEN", "2"), ("HINT_EXECUTED", "5")],
             actions=[("SET_TREE_BUTTON_PLAY_STATE", "1", "1")],
             txt=["Lovely! Hang more if you",
                  "like, then press PLAY",
                  "for the next board."]),
    ]
    for hint in h:
        for line in hint["txt"]:
            assert len(line) <= LINE, line
    return h


def text(q, first_board):
    hs = hints(first_board)
    out = ["tutorial", "{", "\thints = %d" % len(hs)]
    for i, h in enumerate(hs, 1):
        out += ["\thint%d" % i, "\t{", "\t\tid = %d" % i, "\t\tgfx = %s" % q(PANEL),
                "\t\tposition = %d, %d" % h["pos"], "\t\ttxts = %d" % len(h["txt"])]
        for j, line in enumerate(h["txt"], 1):
            out.append("\t\ttxt%d = %s" % (j, q(line)))
        conds = h.get("conds", [])
        out.append("\t\tconditions = %d" % len(conds))
        for j, (name, param) in enumerate(conds, 1):
            vals = [name] if param is None else [name, param]
            out.append("\t\tcond%d = %s" % (j, ", ".join(q(v) for v in vals)))
        actions = h.get("actions", [])
        out.append("\t\tactions = %d" % len(actions))
        for j, a in enumerate(actions, 1):
            out.append("\t\taction%d = %s" % (j, ", ".join(q(v) for v in a)))
        arrows = h.get("arrows", [])
        out.append("\t\tarrows = %d" % len(arrows))
        for j, a in enumerate(arrows, 1):
            out.append("\t\tarrow%d = %d, %d, %d" % a)
        out += ["\t\tkiller = %s" % q(h["killer"]), "\t}"]
    out.append("}")
    return "\n".join(out) + "\n"
