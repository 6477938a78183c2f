/*
 * Supplies the layout table for one topic page; the TopicPage constructor turns the rows into
 * widgets and handles the way back to the index.
 */
#include "frmHelpCreate.h"

namespace twk::help {

using C = TopicPage::Control;

// Row order matters: a bullet takes its accessible name from the next Label row, so Command1 must
// stand before Label2. The context in each QT_TRANSLATE_NOOP has to equal the layout's name, under
// which TopicPage looks the caption up. A bullet at 480 ends at 735, leaving 225 twips before its
// text at 960.
frmHelpCreate::frmHelpCreate()
    : TopicPage(
          {"frmHelpCreate", {forms::Border::FixedSingle}, 4695, 2895, false},
          {
              {C::Label, "Label1",
               QT_TRANSLATE_NOOP("frmHelpCreate", "Q : How to Create the Link ?"), 120, 120, 4455,
               255},
              {C::Label, "Label4",
               QT_TRANSLATE_NOOP("frmHelpCreate", "Ans : You can Create the Link by :"), 120, 480,
               3255, 255},
              {C::Bullet, "Command1", nullptr, 480, 840, 255, 255},
              {C::Label, "Label2",
               QT_TRANSLATE_NOOP(
                   "frmHelpCreate",
                   "Click \"Link\" on the Menu Bar, then Select \"Create\" on the Menu...."),
               960, 840, 3495, 495},
              {C::Bullet, "Command2", nullptr, 480, 1440, 255, 255},
              {C::Label, "Label3",
               QT_TRANSLATE_NOOP("frmHelpCreate", "Press CTRL-C to Create the Link..."), 960, 1440,
               3135, 255},
              {C::Bullet, "Command3", nullptr, 480, 1920, 255, 255},
              {C::Label, "Label5",
               QT_TRANSLATE_NOOP(
                   "frmHelpCreate",
                   "Click \"File\" on the Menu Bar, then Select \"Save\" or \"Save As\" in the "
                   "Menu..."),
               960, 1920, 3495, 495},
              {C::Back, "lblBack", QT_TRANSLATE_NOOP("frmHelpCreate", "Back to Content"), 3240,
               2520, 1335, 255},
          }) {}

} // namespace twk::help
