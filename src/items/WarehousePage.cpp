#include "items/WarehousePage.h"

#include "shell/controls/DialogTemplate.h"

namespace {
constexpr TemplateSpec kTemplate{132, nullptr, 221, 215};
} // namespace

CWarehousePage::CWarehousePage(const CPageContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    BuildFromTemplate(this, kTemplate, {});
}

void CWarehousePage::RefreshFromSlot() {}

void CWarehousePage::StoreToSlot() {}
