// Everything that would stop the program to ask the user, make a noise or
// leave the program goes through these few functions: message boxes, sound
// cues, modal dialogs, the folder dialog, opening an address and the default
// beep. Each one has a replaceable handler, so the tests answer boxes and
// dialogs without a modal loop and hear every sound (see
// tests/ui/UiTestSupport.h).
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QDialog;
class QUrl;
class QWidget;

// OverwriteCancel: OK reads "덮어쓰기" and Cancel, the default, "취소".
enum class MsgButtons { Ok, OkCancel, OverwriteCancel };
enum class MsgIcon { None, Information, Warning, Critical, Question };

// One message box as the program asked for it.
struct MessageRecord {
    QWidget* parent = nullptr;
    QString text;
    QString caption;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
};

// Shows a message box and returns QMessageBox::Ok or QMessageBox::Cancel
// (Escape on a box with a Cancel button gives Cancel, on an OK-only box Ok).
int ShowMessage(QWidget* parent, const QString& text, MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None,
                const QString& caption = QStringLiteral("Talvenor"));

// Plays the program's sound cue (159, 161 or 162) without waiting for it;
// a new cue cuts off one that is still playing. Nothing is loaded before the
// first cue.
void PlaySoundCue(int cue);

// Runs the dialog modally and returns its result (QDialog::Accepted or
// QDialog::Rejected, or what done() was given).
int RunModal(QDialog& dialog);

// Asks for an existing folder with the platform's folder dialog, starting in
// startFolder; returns the folder chosen, or an empty string on Cancel.
QString ChooseFolder(QWidget* parent, const QString& caption, const QString& startFolder);

// Opens the address with the desktop's default handler; false when that fails.
bool OpenUrl(const QUrl& url);

// The desktop's default beep.
void Beep();

// Replacing the handlers. Each setter installs the new handler and returns
// the one it replaces, so that a caller can put it back; an empty handler
// restores the real behaviour.
using MessageHandler = std::function<int(const MessageRecord&)>;
using SoundHandler = std::function<void(int cue)>;
using ModalHandler = std::function<int(QDialog&)>;
using UrlHandler = std::function<bool(const QUrl&)>;
struct FolderRequest {
    QWidget* parent = nullptr;
    QString caption;
    QString startFolder;
};
using FolderHandler = std::function<QString(const FolderRequest&)>;
using BeepHandler = std::function<void()>;

MessageHandler SetMessageHandler(MessageHandler handler);
SoundHandler SetSoundHandler(SoundHandler handler);
ModalHandler SetModalHandler(ModalHandler handler);
UrlHandler SetUrlHandler(UrlHandler handler);
FolderHandler SetFolderHandler(FolderHandler handler);
BeepHandler SetBeepHandler(BeepHandler handler);
