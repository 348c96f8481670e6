#include "items/ConsumablesPage.h"

#include "shell/controls/DialogTemplate.h"

namespace {
constexpr TemplateSpec kTemplate{133, nullptr, 222, 216};
} // namespace

CConsumablesPage::CConsumablesPage(const CPageContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    BuildFromTemplate(this, kTemplate, {});
}

void CConsumablesPage::RefreshFromSlot() {}

void CConsumablesPage::StoreToSlot() {}
