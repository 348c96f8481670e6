#include "shell/AboutDlg.h"

#include <QAbstractButton>
#include <QLabel>

#include "shell/TitleLine.h"
#include "widgets/DialogTemplate.h"
#include "widgets/Prompts.h"
#include "widgets/SoundCue.h"

namespace {

// The author's page; the link shows the address it opens.
constexpr char kAuthorAddress[] = "quendrel.example";

constexpr TemplateSpec kTemplate{100, "Talvenor 정보", 201, 75};
constexpr CtlSpec kControls[] = {
    {-1, CtlKind::Icon, ":/icons/141.png", 11, 25, 20, 20},
    {1118, CtlKind::Static, "", 9, 10, 180, 8},
    {-1, CtlKind::Static, "세이브 데이터 편집기", 40, 25, 61, 8},
    {1, CtlKind::PushButton, "확인", 143, 21, 41, 20, kStyleDefault},
    {1119, CtlKind::Static, kAuthorAddress, 14, 49, 102, 10},
};

}   // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    BuildFromTemplate(this, kTemplate, kControls);
    FindControl<QLabel>(this, 1118)->setText(TitleLine());
    m_link.AttachToStatic(1119, this);
    connect(FindControl<QAbstractButton>(this, 1), &QAbstractButton::clicked, this, &CAboutDlg::OnOK);
}

void CAboutDlg::OnOK()
{
    PlaySoundCue(kDialogCue);
    accept();
}
