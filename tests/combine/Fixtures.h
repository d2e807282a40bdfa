/*
 * Supplies the sample project shared by the combine tests as bare lines without line endings;
 * tests join them with CrLf or write them themselves, and build variants by finding and replacing
 * individual lines.
 */
#pragma once

#include <string>
#include <vector>

namespace zb::test {

// A small project of the older file version with every line kind the combine touches.
// Board box: x 1000000..21320000 (800 mils wide), y 2000000..14700000 (500 mils high).
inline std::vector<std::string> SampleProjectLines() {
    // Tests search for several of these lines by their exact text, so editing one breaks those
    // searches. Worked: 21320000 − 1000000 = 20320000 nm, which at 25400 nm per mil is 800 mils.
    return {
        "[options]",
        "file_version: 1.3",
        "units: MIL",
        "",
        "[footprints]",
        "",
        "name: \"DIP8\"",
        "units: NM",
        "  pin: 1 0 0 0",
        "",
        "[board]",
        "",
        "outline: 4",
        "  corner: 1 1000000 2000000 0 0",
        "  corner: 2 21320000 2000000 0 0",
        "  corner: 3 21320000 14700000 0 0",
        "  corner: 4 1000000 14700000 0 1",
        "",
        "[solder_mask_cutouts]",
        "",
        "outline: 2 0",
        "  corner: 1 5000000 6000000 0 0",
        "  corner: 2 5500000 6500000 0 1",
        "",
        "[parts]",
        "",
        "part: U1",
        "  ref_text: 1270000 1 0 0 -1270000 0 1 0",
        "  shape: \"DIP8\"",
        "  pos: 10000000 8000000 0 90 0 0",
        "",
        "[nets]",
        "",
        "net: \"GND\" 0 0 0 0",
        "  pin: 1 U1.1 0 0 0",
        "  connect: 1 1 0",
        "    vtx: 0 10000000 8000000 1 0 0",
        "    vtx: 1 12000000 8000000 1 0 0",
        "  area: 1 1",
        "    corner: 1 3000000 4000000 0",
        "",
        "[texts]",
        "",
        "text: \"REV A\" 2000000 3000000 7 0 0 1000000 100000",
        "",
        "[end]",
    };
}

}  // namespace zb::test
