// "Quillmere Rira-Vira Course": the gentle course, pars 2 to 4. Each hole
// brings in one new thing (a bank, sand, a slope, a bridge, a kicker ...),
// so a new player meets every kind of obstacle once before the pro course.

#include "CourseBuilder.h"

namespace Art::CourseParts {

QList<Hole> standardCourse()
{
    QList<Hole> holes;

    // 1. A straight lawn with a bunker off to the side.
    holes << hole(2, "Welcome to Quillmere! One smooth putt down the lawn.")
                 .tee(40, 180).cup(420, 193)
                 .outline({{20, 110}, {480, 110}, {480, 290}, {20, 290}})
                 .sand(SandC, 320, 240)
                 .art(Windmill, 400, 6).art(Tree, 24, 312).art(Leaf, 120, 40);

    // 2. A dogleg; the angled board in the corner turns a putt down the lane
    //    towards the cup.
    holes << hole(3, "Around the corner. Try a bank off the angled board!")
                 .tee(60, 40).cup(425, 250)
                 .outline({{20, 20}, {170, 20}, {170, 200}, {480, 200}, {480, 310}, {20, 310}})
                 .wall(40, 245, 85, 290)
                 .art(Castle, 270, 60).art(Pine, 4, 322).art(Tree, 400, 80);

    // 3. The cup sits in a nest of bunkers, open at two narrow gaps and at
    //    the back.
    holes << hole(3, "Bunkers round the green. Find a gap, or go round the back.")
                 .tee(40, 170).cup(425, 182)
                 .outline({{20, 60}, {480, 60}, {480, 310}, {20, 310}})
                 .sand(SandB, 350, 160).sand(SandA, 358, 95).sand(SandC, 338, 250).sand(SandB, 180, 200)
                 .art(GopherStatue, 400, 6).art(CowSkull, 150, 330).art(Cactus, 40, 325);

    // 4. A fence splits the lawn: bank off the bottom wall to come round it.
    holes << hole(3, "Off the wall: bank it round the fence.")
                 .tee(50, 70).cup(420, 80)
                 .outline({{20, 40}, {480, 40}, {480, 310}, {20, 310}})
                 .wall(250, 40, 250, 220)
                 .art(Elephant, 200, 328).art(Lion, 20, 330);

    // 5. A long easterly slope: a gentle putt runs all the way.
    holes << hole(2, "Downhill all the way. Easy does it!")
                 .tee(35, 185).cup(430, 193)
                 .outline({{20, 140}, {480, 140}, {480, 260}, {20, 260}})
                 .hill(East, 130, 160).hill(East, 210, 160).hill(East, 290, 160)
                 .art(Leaf, 40, 40).art(Moose, 380, 40).art(Pine, 180, 290);

    // 6. A brick wall with one gap, and a brick shielding the cup.
    holes << hole(3, "Find the gap in the brick wall.")
                 .tee(40, 90).cup(430, 110)
                 .outline({{20, 70}, {480, 70}, {480, 310}, {20, 310}})
                 .rock(BrickV, 245, 76).rock(BrickV, 245, 136).rock(BrickV, 245, 250)
                 .rock(BrickH, 380, 150)
                 .art(Castle, 180, 322).art(Leaf, 420, 2).art(GopherStatue, 60, 12);

    // 7. A pond in the middle: round it above or below.
    holes << hole(3, "Mind the duck pond - water costs a stroke.")
                 .tee(35, 165).cup(425, 175)
                 .outline({{20, 110}, {80, 110}, {80, 50}, {420, 50}, {420, 110}, {480, 110}, {480, 250}, {420, 250},
                           {420, 310}, {80, 310}, {80, 250}, {20, 250}})
                 .sand(Pond, 190, 130).sand(Pond, 246, 130).sand(Pond, 190, 186).sand(Pond, 246, 186)
                 .art(BearPaw, 200, 340).art(Leaf, 400, 2).art(Tree, 6, 20).art(Moose, 430, 257);

    // 8. A row of spinner pads across the lawn: thread a gap or take a twist.
    holes << hole(2, "Spinner pads give the ball a twist. Thread the gaps!")
                 .tee(35, 175).cup(430, 188)
                 .outline({{20, 90}, {480, 90}, {480, 300}, {20, 300}})
                 .thing(Spinner, 220, 100).thing(Spinner, 220, 172).thing(Spinner, 220, 244)
                 .art(Chimp, 20, 20).art(Flytrap, 430, 20).art(Leaf, 120, 325);

    // 9. A brook across the lawn and a bridge over it.
    holes << hole(2, "Cross the brook by the bridge.")
                 .tee(40, 180).cup(425, 194)
                 .outline({{20, 110}, {480, 110}, {480, 290}, {20, 290}})
                 .sand(Pond, 220, 113).sand(Pond, 220, 230)
                 .rock(BridgeH, 200, 173)
                 .art(Moose, 60, 30).art(Tree, 380, 20).art(Pine, 60, 305);

    // 10. A glade running up the field at an angle, with fallen logs.
    holes << hole(3, "Timber! Logs bounce at odd angles.")
                 .tee(95, 270).cup(380, 78)
                 .outline({{50, 270}, {370, 30}, {430, 110}, {110, 350}})
                 .rock(LogH, 150, 225).rock(LogV, 262, 140).rock(LogH, 300, 120)
                 .art(Pine, 40, 40).art(Moose, 240, 270).art(Leaf, 420, 200).art(Tree, 150, 40);

    // 11. A diamond with rocks round the middle.
    holes << hole(2, "A diamond in the rough. Rocks send you back!")
                 .tee(140, 165).cup(350, 173)
                 .outline({{250, 30}, {100, 180}, {250, 330}, {400, 180}})
                 .rock(Rock2, 235, 165).rock(Boulder, 290, 100).rock(Stump, 290, 235)
                 .art(Lion, 20, 20).art(Buffalo, 410, 20).art(Elephant, 20, 300).art(Tree, 410, 230);

    // 12. Up the left lane into the kicker, which fires the ball along the top.
    holes << hole(3, "Kick start: the kicker fires you down the lane.")
                 .tee(50, 250).cup(420, 70)
                 .outline({{20, 20}, {480, 20}, {480, 130}, {130, 130}, {130, 310}, {20, 310}})
                 .thing(Kicker, 60, 40)
                 .art(Moose, 250, 190).art(Tree, 380, 160).art(BearPaw, 170, 250);

    // 13. Gophers pop up across the meadow and knock the ball about.
    holes << hole(3, "Gopher meadow. They knock you anywhere!")
                 .tee(40, 175).cup(425, 185)
                 .outline({{20, 60}, {480, 60}, {480, 310}, {20, 310}})
                 .thing(Gopher, 170, 120).thing(Gopher, 170, 250).thing(Gopher, 280, 180).thing(Gopher, 370, 130)
                 .thing(Gopher, 370, 240)
                 .sand(SandA, 250, 70)
                 .art(GopherStatue, 30, 330).art(Leaf, 430, 5).art(Buffalo, 150, 330);

    // 14. Hedges of bushes slow the ball; a stump in the middle.
    holes << hole(3, "Through the hedges. Bushes slow you down.")
                 .tee(40, 80).cup(425, 250)
                 .outline({{20, 60}, {480, 60}, {480, 310}, {20, 310}})
                 .sand(Bush, 150, 66).sand(Bush, 150, 106).sand(Bush, 150, 146)
                 .sand(Bush, 300, 230).sand(Bush, 300, 270)
                 .rock(Stump, 225, 170)
                 .art(Flytrap, 40, 330).art(Chimp, 200, 325).art(Leaf, 420, 8);

    // 15. A climb up a lane of hills that run back towards the tee. The lane
    //     is one hill wide: a ball astride two hills side by side is pushed
    //     back by both, and a full putt would not make the top. A soft putt
    //     comes to rest on the slope; the hint says so.
    holes << hole(3, "Up the hill! Putt firmly: a soft putt stops on the slope.")
                 .tee(170, 330).cup(193, 50)
                 .outline({{160, 20}, {240, 20}, {240, 390}, {160, 390}})
                 .hill(South, 160, 130).hill(South, 160, 210)
                 .art(Pine, 30, 100).art(Tree, 340, 60).art(BearPaw, 40, 300).art(Moose, 380, 200);

    // 16. Round the fence, or down the pipe that pops out above the cup.
    holes << hole(3, "Take the pipe, or go the long way round.")
                 .tee(50, 40).cup(415, 150)
                 .outline({{20, 20}, {480, 20}, {480, 310}, {20, 310}})
                 .wall(250, 20, 250, 240)
                 .thing(PipeIn, 115, 170).thing(PipeOut, 405, 40)
                 .art(Pine, 40, 322).art(Moose, 200, 330);

    // 17. A fountain in the courtyard, bushes either side.
    holes << hole(3, "Splash! Steer round the fountain.")
                 .tee(40, 180).cup(420, 192)
                 .outline({{20, 50}, {480, 50}, {480, 310}, {20, 310}})
                 .thing(Fountain, 200, 145)
                 .sand(Bush, 220, 80).sand(Bush, 220, 260)
                 .art(Castle, 200, 322).art(Tree, 40, 322).art(Leaf, 420, 0);

    // 18. Two fences of laser boxes, which bounce the ball at full speed.
    holes << hole(4, "Grand finale! Laser boxes bounce without slowing you.")
                 .tee(40, 40).cup(440, 260)
                 .outline({{20, 20}, {480, 20}, {480, 310}, {20, 310}})
                 .thing(LaserBox, 180, 26).thing(LaserBox, 180, 46).thing(LaserBox, 180, 66).thing(LaserBox, 180, 86)
                 .thing(LaserBox, 180, 106).thing(LaserBox, 180, 126).thing(LaserBox, 180, 146).thing(LaserBox, 180, 166)
                 .thing(LaserBox, 180, 186).thing(LaserBox, 180, 206)
                 .thing(LaserBox, 340, 110).thing(LaserBox, 340, 130).thing(LaserBox, 340, 150).thing(LaserBox, 340, 170)
                 .thing(LaserBox, 340, 190).thing(LaserBox, 340, 210).thing(LaserBox, 340, 230).thing(LaserBox, 340, 250)
                 .thing(LaserBox, 340, 270).thing(LaserBox, 340, 290)
                 .thing(LaserPost, 90, 270)
                 .art(Castle, 180, 322).art(Pine, 40, 320);

    return holes;
}

}
