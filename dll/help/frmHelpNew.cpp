/*
 * Holds the table for a topic page with two numbered answers, each followed by its own bullets;
 * TopicPage creates the controls and their behaviour.
 */
#include "frmHelpNew.h"

namespace twk::help {

using C = TopicPage::Control;

// The final true in the layout has TopicPage centre the window the first time it is shown. Label5
// opens the second answer and marks no bullet: Command2 has already taken its name from Label4, so
// none is waiting, and Command3 goes on to take Label6. Keep such a heading row before the bullet
// that follows it, or that bullet would be named by the heading.
frmHelpNew::frmHelpNew()
    : TopicPage(
          {"frmHelpNew", {forms::Border::FixedSingle}, 5115, 3975, true},
          {
              {C::Label, "Label1",
               QT_TRANSLATE_NOOP("frmHelpNew", "Q : How to Open a New Link and Save a Link ?"), 120,
               120, 3855, 375},
              {C::Label, "Label2",
               QT_TRANSLATE_NOOP("frmHelpNew", "Ans : 1. You can open a New Link by :"), 120, 480,
               3375, 375},
              {C::Bullet, "Command1", nullptr, 480, 840, 255, 255},
              {C::Label, "Label3",
               QT_TRANSLATE_NOOP("frmHelpNew", "Press CTRL-N to Open a New Link"), 960, 840, 3255,
               255},
              {C::Bullet, "Command2", nullptr, 480, 1320, 255, 255},
              {C::Label, "Label4",
               QT_TRANSLATE_NOOP("frmHelpNew",
                                 "Click \"File\" on the Menu Bar, then Select \"New\" on the Menu"),
               960, 1320, 3975, 495},
              {C::Label, "Label5", QT_TRANSLATE_NOOP("frmHelpNew", "2. You can Save a Link by :"),
               600, 2040, 3735, 255},
              {C::Bullet, "Command3", nullptr, 600, 2520, 255, 255},
              {C::Label, "Label6", QT_TRANSLATE_NOOP("frmHelpNew", "Press CTRL-S to Save the Link"),
               1080, 2520, 3855, 255},
              {C::Bullet, "Command4", nullptr, 600, 3000, 255, 255},
              {C::Label, "Label7",
               QT_TRANSLATE_NOOP(
                   "frmHelpNew",
                   "Click \"File\" On the Menu Bar, the Select \"Save\" and \"Save As\""),
               1080, 3000, 3855, 375},
              {C::Back, "lblBack", QT_TRANSLATE_NOOP("frmHelpNew", "Back to Content"), 3600, 3600,
               1335, 255},
          }) {}

} // namespace twk::help
