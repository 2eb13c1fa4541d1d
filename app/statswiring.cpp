#include "app/statswiring.h"

#include <QApplication>
#include <QPointer>

#include "setup/setupmodel.h"
#include "state/entries.h"
#include "state/programstate.h"
#include "stats/window/frmparm.h"

namespace kel {

SetupSnapshot SnapshotOf(const setup::SetupModel& model)
{
    SetupSnapshot snap;
    for (const std::string& key : model.order()) {
        const setup::Control& c = model.byKey(key);
        SetupControlState state;
        state.caption = c.label;
        switch (c.kind) {
        case setup::CtlKind::Check:
        case setup::CtlKind::Option:
            state.value = c.checked ? -1 : 0;
            break;
        case setup::CtlKind::Spin:
            state.value = c.value;
            break;
        case setup::CtlKind::Combo:
            state.value = c.value;
            state.text = c.value >= 0 && c.value < static_cast<int>(c.items.size()) ? c.items[c.value] : std::string();
            break;
        default:
            state.text = c.text;
            break;
        }
        snap.set(c.name, c.index, std::move(state));
    }
    return snap;
}

void FillStatsReportHooks(frmsimout::Hooks& hooks, std::function<const setup::SetupModel*()> model)
{
    auto snapshot = [model] {
        const setup::SetupModel* m = model ? model() : nullptr;
        return m ? SnapshotOf(*m) : SetupSnapshot();
    };
    hooks.setupSnapshot = snapshot;
    // One parameters window at a time, modeless, over a copy of the set-up taken as it opens.
    hooks.frmParm = [snapshot] {
        static QPointer<frmParm> open;
        if (open)
            open->close();
        const ProgramState& st = State();
        frmParm::Source source{snapshot(), st.SimParam.SimType(), st.SimParam.Players(), st.SimSetup.i16(1497) != 0};
        auto* w = new frmParm(std::move(source), Entries().frmtabhn, QApplication::activeWindow());
        w->setAttribute(Qt::WA_DeleteOnClose, true);
        open = w;
        w->show();
    };
}

} // namespace kel
