#pragma once
// The sign-in window: checks a user of the chosen company, logs the sign-in, sets the caption
// and has the menu built. Esc goes back to the company list.

#include "core/windows/controls/ChildWindow.h"

#include <QPixmap>

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pagelark {

class frmLogin : public ChildWindow
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView WindowName{"frmLogin"};

    explicit frmLogin(QWidget *parent = nullptr);

    QLineEdit *txtUserName;
    QLineEdit *txtPassword;
    QPushButton *cmdLogin;
    QLabel *lblLastLogin;
    std::array<QLabel *, 3> lblFacebook;
    QLabel *lblH1;
    QLabel *lblH2;
    QLabel *lblH3;
    // Shows the number of the sign-in being logged; the number itself is kept in m_loginId.
    QFrame *fraLoginID;
    QLineEdit *txtLoginID;

    void loginida();
    void MnuItemEnable();
    void GetLoginDetail();

    void cmdLogin_Click();
    void lblFacebook_Click(int index);

    // The white sign-in card, grown downwards to hold the last-sign-in text with room to spare.
    QRect cardRect() const;
    static constexpr int CardCornerRadius = 8;

signals:
    // The updater download has ended, whether or not it brought a file.
    void updaterFetched();

protected:
    bool previewKey(QKeyEvent *event) override;
    QSize sizeHint() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildControls();
    void load();
    void DownloadUpdater();
    void signIn();
    void backToCompanyList();

    // True while the box shows the text it opened with.
    bool showsHint(const QLineEdit *box) const;

    static inline const QString UserNameHint = QStringLiteral("Enter User Name");
    static inline const QString PasswordHint = QStringLiteral("Enter Password");

    QPixmap m_picture;
    qint64 m_loginId = 0;
    // The box a mouse click has just given the focus to.
    QLineEdit *m_clickedInto = nullptr;
};

} // namespace pagelark
