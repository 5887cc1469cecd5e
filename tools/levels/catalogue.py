# The tree shop: five categories (tabs in id order 1..5) and their ornaments. Ids are stored in
# saved trees: never renumber an ornament, only append new ones.
#
# A quest starts with 10 stars and a board pays one star per plate layer (plus points and time
# bonuses), so every price stays within 1..10 and each category has cheap first buys.

PIECES = [(457, 148), (457, 224), (457, 302), (457, 382), (458, 407)]

CATEGORIES = [
    (1, "Baubles", "Glass baubles that swing on the branches"),
    (2, "Ornaments", "Ornaments and stars for the tree top"),
    (3, "Lights", "Little lights that glow at night"),
    (4, "Garlands", "Strings of beads and tinsel"),
    (5, "Presents", "Presents and toys under the tree"),
]

# (file, group, [(picture stem, title, description, price, handle)])
B = "gfx/ornaments/bombki/"
Z = "gfx/ornaments/ozdobki/"
L = "gfx/ornaments/lampki/"
N = "gfx/ornaments/lancuchy/"
D = "gfx/ornaments/dekoracje/"

BOMBKI = [
    ("red_stripes", "Red stripes", "A red bauble with white stripes", 2),
    ("purple_band", "Purple band", "A purple bauble with a shining band", 2),
    ("orange_drop", "Orange drop", "An orange drop of glass", 2),
    ("blue_flake", "Blue flake", "A blue bauble with a snowflake", 3),
    ("silver_zigzag", "Silver zigzag", "A silver bauble with a zigzag", 3),
    ("red_onion", "Red onion dome", "A pointed red bauble", 3),
    ("gold_glitter", "Gold glitter", "A bauble dusted with gold", 4),
    ("pink_heart", "Pink heart", "A pink bauble with a heart", 4),
    ("green_dots", "Green dots", "A green bauble with dots", 5),
    ("teal_onion", "Teal onion dome", "A pointed teal bauble", 5),
]

OZDOBKI = [
    ("topstar_red", "Red top star", "GWIAZDA", 5, (36, 64)),
    ("topstar_silver", "Silver top star", "GWIAZDA", 6, (36, 64)),
    ("topstar_gold", "Gold top star", "GWIAZDA", 8, (36, 62)),
    ("pinecone", "Pine cone", "A little pine cone", 2, (16, 2)),
    ("candycane", "Candy cane", "A striped candy cane", 3, (24, 1)),
    ("bell", "Bell", "A small golden bell", 3, (24, 1)),
    ("snowflake", "Snowflake", "A glittering snowflake", 3, (24, 1)),
    ("holly", "Holly", "A sprig of holly", 3, (24, 1)),
    ("gingerbread", "Gingerbread", "A gingerbread friend", 4, (20, 4)),
    ("angel", "Angel", "A little angel", 5, (22, 4)),
]

LAMPKI = [
    ("red", "Red light", "A red light", 1),
    ("purple", "Purple light", "A purple light", 1),
    ("orange", "Orange light", "An orange light", 1),
    ("gold", "Gold light", "A warm gold light", 2),
    ("blue", "Blue light", "A cold blue light", 2),
    ("pink", "Pink light", "A pink light", 2),
    ("green", "Green light", "A green light", 3),
    ("white", "White light", "A bright white light", 3),
]

LANCUCHY = [
    ("silver_beads", "Silver beads", "A string of silver beads", 3),
    ("green_tinsel", "Green tinsel", "A strand of green tinsel", 3),
    ("red_beads", "Red beads", "A string of red beads", 4),
    ("gold_beads", "Gold beads", "A string of gold beads", 5),
    ("star_links", "Star links", "A chain of little stars", 5),
    ("blue_beads", "Blue beads", "A string of blue beads", 5),
    ("gold_tinsel", "Gold tinsel", "A strand of gold tinsel", 6),
    ("popcorn", "Popcorn", "A string of popcorn", 6),
    ("candy_beads", "Candy beads", "A string of candy beads", 6),
]

DEKORACJE = [
    ("teddy", "Teddy bear", "A soft teddy bear", 4, (27, 60)),
    ("train", "Toy train", "A wooden toy train", 4, (39, 44)),
    ("present_red", "Red present", "A present in red paper", 5, (24, 52)),
    ("present_blue", "Blue present", "A tall blue present", 6, (21, 58)),
    ("present_gold", "Gold present", "A wide gold present", 6, (30, 46)),
    ("snowman", "Snowman", "A little snowman", 6, (25, 68)),
    ("present_green", "Green present", "A present in green paper", 7, (27, 48)),
    ("present_purple", "Purple present", "A tall purple present", 8, (23, 62)),
    ("drum", "Drum", "A toy drum", 8, (26, 48)),
    ("sack", "Sack of gifts", "A sack full of gifts", 8, (30, 64)),
]


def _objects(q, group, items):
    out = [group, "{", "\ti = %d" % len(items)]
    for n, it in enumerate(items, 1):
        out += ["\tobj%d" % n, "\t{", "\t\tid = %d" % n]
        out += it
        out.append("\t}")
    out.append("}")
    return "\n".join(out) + "\n"


def texts(q):
    files = {}
    kat = ["kategorie", "{", "\ti = %d" % len(CATEGORIES)]
    for k, (cid, title, desc) in enumerate(CATEGORIES, 1):
        kat += ["\tk%d" % k, "\t{", "\t\tid = %d" % cid, "\t\ttytul = %s" % q(title), "\t\topis = %s" % q(desc),
                "\t\tpos = %d, %d" % (106, 96 + 68 * (k - 1)), "\t\tcpos = %d, %d" % (103, 94 + 68 * (k - 1)), "\t}"]
    for i, (x, y) in enumerate(PIECES):
        kat += ["\tchoinkaPos%dx = %d" % (i, x), "\tchoinkaPos%dy = %d" % (i, y)]
    kat.append("}")
    files["data/kategorie.dat"] = "\n".join(kat) + "\n"

    def common(gfx, title, desc, price, handle):
        lines = ["\t\tgfx = %s" % q(gfx)]
        if handle is not None:
            lines.append("\t\thandle = %d, %d" % handle)
        lines += ["\t\ttytul = %s" % q(title), "\t\topis = %s" % q(desc), "\t\tcena = %d" % price, "\t\ts = 1"]
        return lines

    files["data/elementy_bombki.dat"] = _objects(
        q, "bombki", [common(B + s + ".png", t, d, p, (22, 2)) for s, t, d, p in BOMBKI])
    files["data/elementy_ozdobki.dat"] = _objects(
        q, "ozdobki", [common(Z + s + ".png", t, d, p, h) for s, t, d, p, h in OZDOBKI])
    files["data/elementy_lampki.dat"] = _objects(
        q, "lampki", [common(L + s + ".png", t, d, p, (9, 1)) +
                      ["\t\tlight = %s" % q(L + s + "_glow.png"), "\t\tlightHandle = 9, 17"]
                      for s, t, d, p in LAMPKI])
    # Garland links hang by their two end points: no handle.
    files["data/elementy_lancuchy.dat"] = _objects(
        q, "lancuchy", [common(N + s + ".png", t, d, p, None) for s, t, d, p in LANCUCHY])
    files["data/elementy_dekoracje.dat"] = _objects(
        q, "dekoracje", [common(D + s + ".png", t, d, p, h) for s, t, d, p, h in DEKORACJE])
    return files
