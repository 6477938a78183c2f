/*
 * Describes one topic page as data: a window style, a client size and a table of controls that
 * TopicPage builds in order.
 */
#include "frmHelpKind.h"

namespace twk::help {

using C = TopicPage::Control;

// Positions are absolute, so a longer caption needs its row's height checked against the next row.
// Label3 starts at 840 and is 615 high, so it ends at 1455, clear of the second bullet at 1680.
// Bullets carry a null caption, which TopicPage turns into an empty string without a translation
// lookup.
frmHelpKind::frmHelpKind()
    : TopicPage(
          {"frmHelpKind", {forms::Border::FixedDialog, false}, 4680, 3195, false},
          {
              {C::Label, "Label1",
               QT_TRANSLATE_NOOP("frmHelpKind", "Q : How to Change the Web Link Kind ?"), 120, 120,
               3975, 255},
              {C::Label, "Label2",
               QT_TRANSLATE_NOOP("frmHelpKind", "Ans : You can change the mode by :"), 120, 480,
               3015, 255},
              {C::Bullet, "Command1", nullptr, 600, 840, 255, 255},
              {C::Label, "Label3",
               QT_TRANSLATE_NOOP(
                   "frmHelpKind",
                   "Right Click the \"URL : \" Label on the left hand-side of the Tarnwick's "
                   "Window"),
               1080, 840, 3255, 615},
              {C::Bullet, "Command2", nullptr, 600, 1680, 255, 255},
              {C::Label, "Label4",
               QT_TRANSLATE_NOOP("frmHelpKind", "Right Click the space in the Tarnwick's Window"),
               1080, 1680, 3375, 495},
              {C::Bullet, "Command3", nullptr, 600, 2400, 255, 255},
              {C::Label, "Label5",
               QT_TRANSLATE_NOOP("frmHelpKind", "Click the \"Link\" Menu on the Menu Bar"), 1080,
               2400, 3375, 255},
              {C::Back, "lblBack", QT_TRANSLATE_NOOP("frmHelpKind", "Back to the Content"), 2880,
               2880, 1815, 255},
          }) {}

} // namespace twk::help
