#include "officers/OfficerPage.h"

#include "shell/controls/DialogTemplate.h"

namespace {
constexpr TemplateSpec kTemplate{134, nullptr, 219, 198};
} // namespace

COfficerPage::COfficerPage(const CPageContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    BuildFromTemplate(this, kTemplate, {});
}

void COfficerPage::ResetToFirstOfficer() {}

void COfficerPage::StoreOfficer() {}
