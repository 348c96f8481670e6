#include "officers/BattlePage.h"

#include "shell/controls/DialogTemplate.h"

namespace {
constexpr TemplateSpec kTemplate{135, nullptr, 216, 212};
} // namespace

CBattlePage::CBattlePage(const CPageContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    BuildFromTemplate(this, kTemplate, {});
}

void CBattlePage::RefreshBattlePage() {}

void CBattlePage::StoreDeployableUnits() {}

bool CBattlePage::StoreBattleState() { return true; }
