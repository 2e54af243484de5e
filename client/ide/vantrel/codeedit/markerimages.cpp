#include "client/ide/vantrel/codeedit/markerimages.h"

// Marker 22: a 16 x 12 rounded rectangle, black outline, cyan fill.
const char* const kMarkerNoteXpm[] = {"16 16 3 1",        "  c None",         ". c #000000",      "+ c #00FFFF",
                                      "                ", "                ", " .............. ", ".++++++++++++++.",
                                      ".++++++++++++++.", ".++++++++++++++.", ".++++++++++++++.", ".++++++++++++++.",
                                      ".++++++++++++++.", ".++++++++++++++.", ".++++++++++++++.", ".++++++++++++++.",
                                      ".++++++++++++++.", " .............. ", "                ", "                "};

// Marker 23: a 9 x 9 square shaded in reds over a grey line.
const char* const kMarkerBreakXpm[] = {
    "16 16 20 1",       "  c None",         "a c #AA5D56",      "b c #A35851",      "c c #9C544D",
    "d c #954F49",      "e c #8E4B45",      "f c #874641",      "g c #80423C",      "h c #793E38",
    "i c #773B36",      "j c #FFEEEC",      "k c #FFE0DC",      "l c #FFD2CC",      "m c #FFC4BC",
    "n c #FFB6AC",      "o c #FFA99F",      "p c #FFA49A",      "q c #FFDAD5",      "r c #FFCAC2",
    "s c #BABAB5",      "                ", "                ", "                ", "    aaaaaaaaa   ",
    "    bjjjjjjjb   ", "    ckkkkkkkc   ", "    dqqqqqqqd   ", "sssselllllllesss", "    frrrrrrrf   ",
    "    gmmmmmmmg   ", "    hnnnnnnnh   ", "    ioooppppi   ", "    iiiiiiiii   ", "                ",
    "                ", "                "};

// Marker 24: a right-pointing arrow, black outline, light green fill.
const char* const kMarkerArrowXpm[] = {"16 16 4 1",        "  c None",         ". c #000000",      "+ c #B2EC46",
                                       "@ c #8CC020",      "                ", "       .        ", "       ..       ",
                                       "       .+.      ", "  ......++.     ", "  .+++++++@.    ", "  .++++++++@.   ",
                                       "  .+++++++++@.  ", "  .++++++++@.   ", "  .+++++++@.    ", "  ......++.     ",
                                       "       .+.      ", "       ..       ", "       .        ", "                ",
                                       "                "};
