#include "items/FirstPage.h"

#include "shell/controls/DialogTemplate.h"

namespace {
constexpr TemplateSpec kTemplate{131, nullptr, 213, 216};
} // namespace

CFirstPage::CFirstPage(const CPageContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    BuildFromTemplate(this, kTemplate, {});
}

void CFirstPage::RefreshFromSlot() {}

void CFirstPage::StoreToSlot() {}
