#include "widgets/Prompts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QPushButton>
#include <QUrl>

#include <utility>

#include "sound/SoundModule.h"

namespace {

// The one handler of each kind, found by its type: each kind has a
// signature of its own, so no two kinds share a handler.
template <typename Handler> Handler& Seam()
{
    static Handler handler;
    return handler;
}

QMessageBox::Icon ToQtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

int ShowRealMessage(const MessageRecord& message)
{
    const QMessageBox::StandardButtons buttons =
        message.buttons == MsgButtons::Ok ? QMessageBox::Ok : QMessageBox::Ok | QMessageBox::Cancel;
    QMessageBox box(ToQtIcon(message.icon), message.caption, message.text, buttons, message.parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    if (message.buttons == MsgButtons::OverwriteCancel) {
        // Overwriting loses what another program saved: never the default.
        box.button(QMessageBox::Ok)->setText(QStringLiteral("덮어쓰기"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("취소"));
        box.setDefaultButton(QMessageBox::Cancel);
    }
    const int answer = box.exec();
    return answer == QMessageBox::Cancel ? QMessageBox::Cancel : QMessageBox::Ok;
}

// The player module is loaded on the first cue, so that start-up and the
// tests never touch the audio system. Without it the editor stays silent.
void PlayRealSound(int cue)
{
    static CSoundModule player(SoundModulePath());
    player.Play(QStringLiteral("qrc:/sounds/%1.wav").arg(cue));
}

}   // namespace

// Each call copies the handler before running it: a handler may run a nested
// prompt or replace itself while it runs.
int ShowMessage(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon, const QString& caption)
{
    const MessageRecord message{parent, text, caption, buttons, icon};
    const MessageHandler handler = Seam<MessageHandler>();
    return handler ? handler(message) : ShowRealMessage(message);
}

void PlaySoundCue(int cue)
{
    const SoundHandler handler = Seam<SoundHandler>();
    if (handler)
        handler(cue);
    else
        PlayRealSound(cue);
}

int RunModal(QDialog& dialog)
{
    const ModalHandler handler = Seam<ModalHandler>();
    return handler ? handler(dialog) : dialog.exec();
}

QString ChooseFolder(QWidget* parent, const QString& caption, const QString& startFolder)
{
    const FolderRequest request{parent, caption, startFolder};
    const FolderHandler handler = Seam<FolderHandler>();
    return handler ? handler(request) : QFileDialog::getExistingDirectory(parent, caption, startFolder);
}

bool OpenUrl(const QUrl& url)
{
    const UrlHandler handler = Seam<UrlHandler>();
    return handler ? handler(url) : QDesktopServices::openUrl(url);
}

void Beep()
{
    const BeepHandler handler = Seam<BeepHandler>();
    if (handler)
        handler();
    else
        QApplication::beep();
}

MessageHandler SetMessageHandler(MessageHandler handler)
{
    return std::exchange(Seam<MessageHandler>(), std::move(handler));
}

SoundHandler SetSoundHandler(SoundHandler handler)
{
    return std::exchange(Seam<SoundHandler>(), std::move(handler));
}

ModalHandler SetModalHandler(ModalHandler handler)
{
    return std::exchange(Seam<ModalHandler>(), std::move(handler));
}

UrlHandler SetUrlHandler(UrlHandler handler)
{
    return std::exchange(Seam<UrlHandler>(), std::move(handler));
}

FolderHandler SetFolderHandler(FolderHandler handler)
{
    return std::exchange(Seam<FolderHandler>(), std::move(handler));
}

BeepHandler SetBeepHandler(BeepHandler handler)
{
    return std::exchange(Seam<BeepHandler>(), std::move(handler));
}
