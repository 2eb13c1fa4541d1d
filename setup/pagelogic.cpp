// Attaching the page logic to a set-up form: the controls it works on that the binding does
// not declare, their state before any configuration is loaded, and the handlers.
#include "setup/pagelogic.h"

namespace kel::setup {

namespace {

// A control the page logic shows, hides or colours. Panels that only frame or label other
// controls are kept off the pages (page -1): the view shows the controls themselves.
void Ensure(SetupModel& m, CtlKind kind, const std::string& name, int index, int page = -1,
            const std::string& group = "", const std::string& label = "")
{
    // A control that already exists is left exactly as declared, even if the page, group or label
    // given here differs.
    if (m.has(name, index))
        return;
    Control c;
    c.kind = kind;
    c.name = name;
    c.index = index;
    c.page = page;
    c.group = group;
    c.label = label;
    m.add(std::move(c));
}

} // namespace

PageLogic::PageLogic(SetupForm& form, PageLogicHooks hooks) : form_(form), hooks_(std::move(hooks))
{
    // The order matters: missing controls are added first, then their starting state is set, and
    // the handlers and form hooks come last. The visibility and enabling calls further down
    // address controls that may exist only because of this first step.
    SetupModel& mm = m();
    for (int i : {0, 1, 3, 5, 9, 16, 19, 20, 21, 22, 29})
        Ensure(mm, CtlKind::Panel, "Panel3D5", i);
    for (int i : {0, 4, 5, 6, 8, 10, 13, 17})
        Ensure(mm, CtlKind::Panel, "SSPanel2", i);
    for (int i : {2, 3, 5, 6, 7, 8})
        Ensure(mm, CtlKind::Panel, "Panel3D6", i);
    for (int i : {0, 1})
        Ensure(mm, CtlKind::Panel, "Panel3D3", i);
    Ensure(mm, CtlKind::Panel, "Panel3D2", 1);
    Ensure(mm, CtlKind::Panel, "SSPanel1", 0);
    Ensure(mm, CtlKind::Panel, "Label1", 6);
    Ensure(mm, CtlKind::Panel, "SSHalf", 14);
    Ensure(mm, CtlKind::Button, "SSAttBet", -1);
    Ensure(mm, CtlKind::Button, "SSShow", -1);
    Ensure(mm, CtlKind::Button, "ChkIt", 2);
    Ensure(mm, CtlKind::Tabs, "VTabI", -1, kIndexesPage, "Index Selection Tables");
    if (!mm.has("GI")) {
        Control g;
        g.kind = CtlKind::Grid;
        g.name = "GI";
        g.page = kIndexesPage;
        g.group = "Index Selection Tables";
        g.rows = 1;
        g.cols = IndexGridColumns(false);
        // Starts hidden with a single row; it is only a placeholder until an index table is laid
        // out.
        g.visible = false;
        mm.add(std::move(g));
    }
    // Below the grid: the check-all buttons of the table shown, then the index presets.
    auto button = [&mm](const char* name, int index, const char* caption) {
        if (mm.has(name, index))
            return;
        Control c;
        c.kind = CtlKind::Button;
        c.name = name;
        c.index = index;
        c.page = kIndexesPage;
        c.group = "Index Selection Tables";
        c.label = caption;
        // Index 0 of each name begins a new row and the higher ones join it, so "Uncheck" stands
        // beside "Check All" and the four presets form a row of their own.
        c.sameRow = index > 0;
        mm.add(std::move(c));
    };
    button("ChkIt", 0, "Check All");
    button("ChkIt", 1, "Uncheck");
    static const char* const presets[] = {"Catch 22", "Illustrious 18", "Sweet 16", "Add Fab 4"};
    for (int i = 0; i < 4; ++i)
        button("SSInd", i, presets[i]);

    // The state of the dependent controls while every box is clear.
    for (int i = 0; i <= 3; ++i)
        mm.setEnabled("OptNH", i, mm.checked("optx", 23));
    // Box 80 + k governs bonus k, the same pairing optx_Click keeps up later: box 85 enables
    // BonusP 5 and SSHalf 5, while box 95 enables BonusP 15 alone. Number 14 is skipped here just
    // as optx_Click skips box 94.
    for (int k = 0; k <= 15; ++k) {
        if (k == 14)
            continue;
        mm.setEnabled("BonusP", k, mm.checked("optx", 80 + k));
        if (k <= 13)
            mm.setEnabled("SSHalf", k, mm.checked("optx", 80 + k));
    }
    // Spinner 13 with its panel and spinner 16 with its panel are never shown together: optrox
    // picks between them, and with optnr clear both are hidden. Only visibility is set here;
    // running optnr_Click instead would also change the value and minimum of spinner 13.
    bool f = mm.checked("optnr"), x = mm.checked("optrox");
    mm.setVisible("optrox", -1, f);
    mm.setVisible("sp", 13, f && !x);
    mm.setVisible("Panel3D6", 5, f && !x);
    mm.setVisible("sp", 16, f && x);
    mm.setVisible("Panel3D6", 8, f && x);
    mm.setVisible("Panel3D5", 21, mm.checked("optIndOpt", 1));
    mm.setVisible("Text3", -1, mm.checked("optCreate"));
    mm.setVisible("SSShow", -1, mm.checked("optCreate"));

    // Each handler holds a bare pointer to this object. A name added here must also go into the
    // destructor's list, or the model could call a PageLogic that no longer exists.
    mm.on("optx", [this](int i) { optx_Click(i); });
    mm.on("opte", [this](int i) { opte_Click(i); });
    mm.on("optnr", [this](int) { optnr_Click(); });
    mm.on("optrox", [this](int) { optrox_Click(); });
    mm.on("optCalc", [this](int i) { optCalc_Click(i); });
    mm.on("optCustTCOn", [this](int) { optCustTCOn_Click(); });
    mm.on("optCut", [this](int i) { optCut_Click(i); });
    mm.on("optP", [this](int i) { optP_Click(i); });
    mm.on("HeatOn", [this](int i) { HeatOn_Click(i); });
    mm.on("OptDlrErr", [this](int) { OrangeTabs(); });
    mm.on("optTeam", [this](int) { OrangeTabs(); });
    mm.on("SessOpt1", [this](int) { SessOpt1_Click(); });
    mm.on("sp", [this](int i) { sp_Change(i); });
    mm.on("optType", [this](int i) { optType_Click(i); });
    mm.on("VTabI", [this](int) { VTabI_Change(); });
    mm.on("optIndOpt", [this](int i) { optIndOpt_Click(i); });
    mm.on("optCreate", [this](int) { optCreate_Click(); });
    mm.on("optSets", [this](int i) { optSets_Click(i); });
    mm.on("optSpeed", [this](int i) { optSpeed_Click(i); });
    mm.on("cmbSim", [this](int) { cmbSim_Click(); });

    // These let the form call back into the page logic without knowing the class; the destructor
    // resets the same four.
    SetupHooks& h = form_.hooks();
    h.DoSimV = [this] { DoSimV(); };
    h.DoIndMask = [this] { DoIndMask(); };
    h.DoBlink1 = [this] { DoBlink1(); };
    h.CopyLit = [this] { CopyLit(); };
}

PageLogic::~PageLogic()
{
    // The form must still be alive at this point, since both its model and its hooks are written
    // to. Controls added by the constructor stay in the model; only the callbacks are removed.
    for (const char* name : {"optx", "opte", "optnr", "optrox", "optCalc", "optCustTCOn", "optCut", "optP", "HeatOn",
                             "OptDlrErr", "optTeam", "SessOpt1", "sp", "optType", "VTabI", "optIndOpt", "optCreate",
                             "optSets", "optSpeed", "cmbSim"})
        m().on(name, nullptr);
    SetupHooks& h = form_.hooks();
    h.DoSimV = nullptr;
    h.DoIndMask = nullptr;
    h.DoBlink1 = nullptr;
    h.CopyLit = nullptr;
}

void PageLogic::message(const std::string& text)
{
    // Without a showMessage callback the text is dropped silently, and callers carry on:
    // optCalc_Click still sets its box again.
    if (form_.context().showMessage)
        form_.context().showMessage(text);
}

} // namespace kel::setup
