// The tip of the day: one tip at random from tod.dat (the user's own, else the one beside the
// program), another on Next Tip; OK tells the start-up that it may go on.
#pragma once

#include "SecondaryWindow.h"
#include "TipList.h"

#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;

class frmTip : public SecondaryWindow {
    Q_OBJECT

public:
    frmTip();
    ~frmTip() override;

    // Where the tips are read from: the user's own tips file when there is one that can be
    // read, else the program's own. The package installs those read-only, so a user's own tips
    // go in their data folder.
    static QString tipsFilePath();
    // tod.dat (tod_<language>.dat where there is one) in the program's data folder: beside the
    // program in a build, <datadir>/tarnwick when installed (or in the folder set for tests).
    static QString programTipsFilePath();
    // tarnwick/tod.dat in the user's data folder ($XDG_DATA_HOME, ~/.local/share when unset);
    // empty when there is no such folder.
    static QString userTipsFilePath();
    // Tests read their own tips file; an empty folder goes back to the program's.
    static void setTipsFolder(const QString& folder);

    // The most of a tips file that is read; the lines after it are left out.
    static constexpr qint64 MaxTipsBytes = TipList::MaxTipsBytes;

    // Reads every line of `sFile` into the tip list and shows one at random. False, with
    // nothing read, when there is no ordinary file to read there.
    bool LoadTips(const QString& sFile);
    // Shows the tip at the current tip number; with no tips, changes nothing.
    void DisplayCurrentTip();
    // Picks the current tip number at random, each tip equally likely, from a generator seeded
    // afresh from the clock, and shows that tip.
    void PickRandomTip();

    qsizetype tipCount() const { return m_tips.count(); }
    QString tip(qsizetype number) const { return m_tips.tip(number); } // 1-based
    QStringList tips() const { return m_tips.tips(); }
    int currentTip() const { return m_currentTip; } // 1-based

    // The text shown when there is no tips file.
    static QString notFoundMessage();

    QWidget* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblTipText = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdNextTip = nullptr;
    QCheckBox* chkLoadTipsAtStartup = nullptr;

signals:
    // OK was pressed, just before the tip closes: the start goes on from here.
    void okPressed();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void okClicked();
    void nextTipClicked();
    void showTipsClicked(bool checked);

private:
    void buildWindow();
    void loadForm();

    TipList m_tips;
    int m_currentTip = 1;
    bool m_centred = false;
};
