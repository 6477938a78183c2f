// The splash: the product's name, version, platform line, logo and copyright, shown for three
// seconds at start; then its timer tells the start-up to go on, which closes it.
#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QTimer;

class frmStart : public QWidget {
    Q_OBJECT

public:
    explicit frmStart(QWidget* parent = nullptr);
    ~frmStart() override;

    // The window less its painted border: the layout's positions count from here.
    QWidget* clientArea = nullptr;
    QFrame* Frame1 = nullptr;
    QTimer* Timer = nullptr;
    QLabel* imgLogo = nullptr;
    QLabel* lblCompanyProduct = nullptr;
    QLabel* lblProductName = nullptr;
    QLabel* lblPlatform = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblCopyright = nullptr;
    QLabel* lblCompany = nullptr;

    // Closes the splash: nothing else may (a window manager's close key included).
    void closeNow();

public slots:
    // The timer's tick (3000 ms after loading): the start goes on (timeUp). Tests call it
    // without waiting.
    void Timer_Timer();

signals:
    void timeUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int borderWidth() const;
    void buildWindow();
    void loadForm();

    bool m_centred = false;
    bool m_closing = false;
};
