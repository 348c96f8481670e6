#include "shell/TalvenorView.h"

#include <QLabel>

#include "officers/BattlePage.h"
#include "shell/PageTabCtrl.h"
#include "shell/SlotDocument.h"
#include "widgets/DialogTemplate.h"
#include "widgets/ResourceImage.h"

namespace {
constexpr int kViewTemplate = 101;
constexpr int kTabControlId = 1003;
constexpr int kPictureId = 1087;
constexpr int kPictureBitmap = 157;
}   // namespace

CTalvenorView::CTalvenorView(const CSlotDocument& doc, QWidget* parent)
    : QWidget(parent), m_context{m_icons, doc.m_nSlot}
{
    // The icons are decoded on a worker thread while the window is built;
    // OnInitialUpdate collects them.
    m_icons.StartLoading();
    setProperty("templateId", kViewTemplate);
    setFont(DialogFont());
    setFixedSize(DluToPixels(228, 232));

    m_tabPages = new CPageTabCtrl(m_context, this);
    m_tabPages->setProperty("controlId", kTabControlId);
    m_tabPages->setGeometry(DluToPixels(0, 1, 227, 230));

    // The picture keeps its own pixel size, as a bitmap static does.
    m_picture = new QLabel(this);
    m_picture->setProperty("controlId", kPictureId);
    const QPixmap picture =
        QPixmap::fromImage(LoadResourceImage(QStringLiteral(":/bitmaps/%1.png").arg(kPictureBitmap)));
    m_picture->setPixmap(picture);
    m_picture->setGeometry(QRect(DluToPixels(19, 25, 192, 178).topLeft(), picture.size()));
}

void CTalvenorView::OnInitialUpdate()
{
    m_tabPages->CreatePages();
    m_tabPages->hide();
    m_icons.Load();
}

void CTalvenorView::ShowPages()
{
    m_picture->hide();
    m_tabPages->show();
}

void CTalvenorView::ShowPicture()
{
    m_tabPages->hide();
    m_picture->show();
}

void CTalvenorView::LoadFromSlot()
{
    m_tabPages->LoadFromSlot();
}

void CTalvenorView::StoreToSlot(CWriteGroup& group)
{
    m_tabPages->StoreToSlot(group);
}

const CSaveFile& CTalvenorView::GetBattleFile() const
{
    return m_tabPages->m_battlePage->GetBattleFile();
}
