// "Quillmere Rira-Vira Pro": the demanding course, pars 3 to 5. Tighter
// lanes, hazards in combination, and holes that reward a planned bank, a
// measured climb or a well-read kicker.
#include "CourseBuilder.h"

namespace Art::CourseParts {

QList<Hole> proCourse()
{
    QList<Hole> holes;

    // 1. An island green in a lake, reached by a bridge; too firm a putt
    //    runs off the far side into the water.
    holes << hole(3, "Island green. Over the bridge, and not too hard!")
                 .tee(180, 330).cup(193, 98)
                 .outline({{105, 20}, {294, 20}, {294, 390}, {105, 390}})
                 .sand(Pond, 105, 20).sand(Pond, 165, 20).sand(Pond, 225, 20).sand(Pond, 234, 20)
                 .sand(Pond, 105, 80).sand(Pond, 105, 90).sand(Pond, 234, 80).sand(Pond, 234, 90)
                 .sand(Pond, 105, 150).sand(Pond, 113, 150).sand(Pond, 105, 190).sand(Pond, 113, 190)
                 .sand(Pond, 227, 150).sand(Pond, 234, 150).sand(Pond, 227, 190).sand(Pond, 234, 190)
                 .rock(BridgeV, 173, 150)
                 .art(Tree, 20, 300).art(Pine, 340, 230).art(Leaf, 420, 20).art(Moose, 30, 120);

    // 2. Three lanes joined by two hairpin turns.
    holes << hole(5, "Switchback: three lanes and two hairpins.")
                 .tee(40, 40).cup(430, 262)
                 .outline({{20, 20}, {480, 20}, {480, 310}, {20, 310}})
                 .wall(20, 115, 390, 115).wall(110, 215, 480, 215)
                 .sand(SandA, 220, 142)
                 .art(CowSkull, 20, 330).art(Buffalo, 180, 322);

    // 3. A funnel: every slope runs down into the middle, where the cup
    //    hides behind two bricks facing the way in.
    holes << hole(3, "The funnel. Let the slopes bring you round the bricks.")
                 .tee(40, 75).cup(248, 173)
                 .outline({{20, 50}, {380, 50}, {380, 305}, {125, 305}, {125, 140}, {20, 140}})
                 .rock(BrickH, 226, 146).rock(BrickV, 216, 146)
                 .hill(SouthEast, 135, 60).hill(South, 215, 60).hill(SouthWest, 295, 60)
                 .hill(East, 135, 140).hill(West, 295, 140)
                 .hill(NorthEast, 135, 220).hill(North, 215, 220).hill(NorthWest, 295, 220)
                 .art(Elephant, 40, 200).art(Lion, 420, 120).art(Tree, 410, 220);

    // 4. Down over one brook, along and over another.
    holes << hole(4, "River run: two brooks, two bridges.")
                 .tee(55, 30).cup(430, 255)
                 .outline({{20, 20}, {188, 20}, {188, 196}, {480, 196}, {480, 310}, {20, 310}})
                 .sand(Pond, 20, 100).sand(Pond, 128, 100).sand(Pond, 20, 135).sand(Pond, 128, 135)
                 .rock(BridgeV, 74, 95)
                 .sand(Pond, 240, 196)
                 .rock(BridgeH, 220, 256)
                 .sand(SandA, 370, 228)
                 .art(Hippo, 210, 110).art(Tree, 330, 60).art(Elephant, 400, 125);

    // 5. Two walled yards; only the pipe leads across, and it has two ends.
    holes << hole(3, "Plumbing. Two pipes out - which one will it be?")
                 .tee(50, 60).cup(285, 95)
                 .outline({{20, 40}, {480, 40}, {480, 300}, {20, 300}})
                 .wall(240, 40, 240, 300)
                 .thing(PipeIn, 150, 200).thing(PipeOut, 430, 60).thing(PipeOut, 430, 250)
                 .rock(BrickV, 350, 80).sand(SandC, 270, 150)
                 .art(Chimp, 30, 320).art(Flytrap, 250, 330);

    // 6. Kickers at the corners turn the ball round the block.
    holes << hole(3, "Kicker corner: ride the kickers round the block.")
                 .tee(40, 45).cup(110, 250)
                 .outline({{20, 20}, {480, 20}, {480, 310}, {20, 310}})
                 .outline({{20, 120}, {380, 120}, {380, 210}, {20, 210}})
                 .thing(Kicker, 420, 60).thing(Kicker, 405, 250)
                 .art(Lion, 150, 135).art(Elephant, 270, 137);

    // 7. A winding lane with baffles and gophers on watch.
    holes << hole(4, "Gopher gauntlet. Keep your nerve!")
                 .tee(35, 40).cup(430, 255)
                 .outline({{20, 20}, {250, 20}, {250, 100}, {480, 100}, {480, 310}, {250, 310}, {250, 230}, {20, 230}})
                 .wall(100, 100, 170, 100).wall(170, 100, 170, 160).wall(330, 230, 400, 230).wall(330, 170, 330, 230)
                 .thing(Gopher, 120, 150).thing(Gopher, 280, 130).thing(Gopher, 360, 260)
                 .art(GopherStatue, 120, 260).art(Leaf, 350, 30).art(Windmill, 30, 245).art(Tree, 410, 10);

    // 8. Two laser fences; slip under the first and over the second.
    holes << hole(4, "Laser maze. The boxes bounce you back at full speed.")
                 .tee(40, 40).cup(430, 60)
                 .outline({{20, 20}, {480, 20}, {480, 310}, {20, 310}})
                 .thing(LaserBox, 160, 26).thing(LaserBox, 160, 46).thing(LaserBox, 160, 66).thing(LaserBox, 160, 86)
                 .thing(LaserBox, 160, 106).thing(LaserBox, 160, 126).thing(LaserBox, 160, 146).thing(LaserBox, 160, 166)
                 .thing(LaserBox, 160, 186).thing(LaserBox, 160, 206).thing(LaserBox, 160, 226)
                 .thing(LaserBox, 320, 90).thing(LaserBox, 320, 110).thing(LaserBox, 320, 130).thing(LaserBox, 320, 150)
                 .thing(LaserBox, 320, 170).thing(LaserBox, 320, 190).thing(LaserBox, 320, 210).thing(LaserBox, 320, 230)
                 .thing(LaserBox, 320, 250).thing(LaserBox, 320, 270).thing(LaserBox, 320, 290)
                 .thing(LaserPost, 90, 280).thing(LaserPost, 240, 40)
                 .art(Castle, 190, 322).art(Pine, 30, 320);

    // 9. Four spinner pads ring the cup; only the gaps between them run
    //    straight in. Slopes at the sides.
    holes << hole(3, "Spin city. Come in between the pads!")
                 .tee(40, 170).cup(313, 163)
                 .outline({{20, 40}, {480, 40}, {480, 310}, {20, 310}})
                 .thing(Spinner, 262, 150).thing(Spinner, 339, 150).thing(Spinner, 300, 111).thing(Spinner, 300, 189)
                 .hill(SouthWest, 380, 60).hill(NorthEast, 110, 220)
                 .art(Chimp, 30, 320).art(Leaf, 150, 330);

    // 10. A lane shaped like a V, turned on its corner: down one arm and up
    //     the other.
    holes << hole(4, "The narrows. Thread it through the zigzag.")
                 .tee(75, 75).cup(412, 80)
                 .outline({{45, 95}, {250, 300}, {455, 95}, {405, 45}, {250, 200}, {95, 45}})
                 .rock(Rock2, 330, 150).sand(Bush, 190, 190)
                 .art(Pine, 40, 200).art(Tree, 380, 200).art(Moose, 218, 90);

    // 11. Dunes: a field of bunkers round a sandy green.
    holes << hole(3, "The dunes. Find the firm ground between the traps.")
                 .tee(40, 250).cup(420, 60)
                 .outline({{20, 20}, {480, 20}, {480, 310}, {20, 310}})
                 .sand(SandA, 120, 180).sand(SandB, 200, 100).sand(SandC, 250, 230).sand(SandA, 330, 150)
                 .sand(SandB, 380, 90).sand(SandC, 360, 30).sand(Bush, 150, 60).sand(Bush, 300, 60)
                 .art(CowSkull, 180, 330).art(Cactus, 20, 325);

    // 12. A cabin of logs round the cup, open on the far side.
    holes << hole(4, "Log cabin. The door is round the back.")
                 .tee(40, 160).cup(240, 158)
                 .outline({{20, 40}, {480, 40}, {480, 300}, {20, 300}})
                 .rock(LogH, 200, 115).rock(LogH, 200, 205).rock(LogV, 195, 125)
                 .rock(BrickH, 330, 80).rock(BrickH, 330, 260).rock(BrickV, 420, 140)
                 .art(Moose, 30, 320).art(Pine, 230, 318);

    // 13. A C-shaped garden of rocks and stumps.
    holes << hole(5, "Rock garden. Every rock sends you back a bit.")
                 .tee(420, 40).cup(420, 260)
                 .outline({{20, 20}, {480, 20}, {480, 110}, {130, 110}, {130, 220}, {480, 220}, {480, 310}, {20, 310}})
                 .rock(Boulder, 260, 50).rock(Stump, 160, 30)
                 .rock(Rock2, 60, 150)
                 .rock(Boulder, 220, 270).rock(Stump, 320, 230).rock(Rock2, 280, 275)
                 .art(Lion, 200, 140).art(Buffalo, 320, 130);

    // 14. The cup sits on a summit: every slope runs away from it.
    holes << hole(4, "The summit. Climb up, but not over!")
                 .tee(40, 150).cup(283, 163)
                 .outline({{20, 20}, {480, 20}, {480, 310}, {20, 310}})
                 .rock(BrickV, 262, 140)
                 .hill(NorthWest, 170, 50).hill(North, 250, 50).hill(NorthEast, 330, 50)
                 .hill(West, 170, 130).hill(East, 330, 130)
                 .hill(SouthWest, 170, 210).hill(South, 250, 210).hill(SouthEast, 330, 210)
                 .art(Tree, 40, 322).art(Castle, 180, 322);

    // 15. Twin fountains with a narrow gap; a gopher waits beyond.
    holes << hole(3, "Twin fountains. Thread the gap between them.")
                 .tee(40, 160).cup(420, 165)
                 .outline({{20, 40}, {480, 40}, {480, 300}, {20, 300}})
                 .thing(Fountain, 170, 40).thing(Fountain, 170, 180)
                 .thing(Gopher, 330, 150)
                 .art(Elephant, 30, 320).art(Hippo, 200, 322);

    // 16. A vault in the corner: only a bank off the walls gets in.
    holes << hole(3, "The vault. Bank it in off the walls.")
                 .tee(40, 250).cup(350, 50)
                 .outline({{20, 20}, {480, 20}, {480, 310}, {20, 310}})
                 .wall(330, 20, 330, 150).wall(330, 150, 420, 150)
                 .rock(BrickV, 200, 150)
                 .art(Castle, 190, 322).art(Tree, 40, 322);

    // 17. A spiral to the middle, with a pipe that skips most of it.
    holes << hole(5, "The long way round, or the pipe? One end of it is a dud.")
                 .tee(40, 35).cup(130, 195)
                 .outline({{20, 20}, {480, 20}, {480, 310}, {20, 310}})
                 .fence({{20, 90}, {410, 90}, {410, 240}, {90, 240}, {90, 160}, {340, 160}})
                 .thing(PipeIn, 230, 40).thing(PipeOut, 280, 190).thing(PipeOut, 380, 45)
                 .art(Elephant, 40, 325).art(Lion, 200, 330);

    // 18. Over the brook, down the slopes, past the gopher and up through
    //     the bumpers to the last cup.
    holes << hole(5, "Grand finale: a bit of everything!")
                 .tee(50, 30).cup(420, 50)
                 .outline({{20, 20}, {188, 20}, {188, 210}, {340, 210}, {340, 20}, {480, 20}, {480, 310}, {20, 310}})
                 .sand(Pond, 20, 90).sand(Pond, 128, 90).sand(Pond, 20, 120).sand(Pond, 128, 120)
                 .rock(BridgeV, 74, 85)
                 .hill(East, 180, 225).hill(East, 260, 225)
                 .thing(Gopher, 300, 260)
                 .thing(LaserBox, 370, 150).thing(LaserBox, 430, 110).thing(LaserPost, 440, 200)
                 .thing(Spinner, 380, 60)
                 .art(Castle, 220, 60).art(Leaf, 280, 150).art(Pine, 40, 320);

    return holes;
}

}
