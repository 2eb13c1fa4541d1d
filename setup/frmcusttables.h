#pragma once
// The two table windows of the set-up pages, shown modally: "Custom True Count Calculation"
// (frmCustTC), one seat's table of factors by decks remaining, and "Big Player Entry Table"
// (frmCustBP), the team's signal and entry counts by decks remaining. Both read their table from
// the configuration in memory when they open (a missing table gets its default at once), store
// the grid there on OK and Save after their checks, and load and save table files (*.ctc, *.cbp).
#include <QDialog>

#include "base/status.h"
#include "records/customtable.h"

class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;

namespace kel {

struct ProgramState;

// What both windows share: the grid with its row spinner and derived columns, and the commands.
class CustomTableWindow : public QDialog {
    Q_OBJECT
public:
    QTableWidget* grid() const { return G10_; }
    QSpinBox* spinner() const { return sp_; }

    // Recomputes the Deck Range and Card Range columns.
    void DoStuff();
    // Checks the grid and stores it into the configuration; false after showing the first fault.
    virtual bool ChkSave() = 0;
    void SSLoad_Click();
    void SSSave_Click();
    void cmdOptOK_Click();

protected:
    CustomTableWindow(ProgramState& st, int columns, const char* help, QWidget* parent);
    // Lays out the controls; `extra` (the calculation type) goes above the row spinner.
    void build(const QString& hint, QWidget* extra);
    // Resizes the grid to the spinner's rows and makes the entry cells white.
    void sp_Change();
    // Fills the grid from the configuration.
    virtual void fill() = 0;
    virtual QString fileKind() const = 0; // "cbp" or "ctc"
    virtual QString openTitle() const = 0;
    virtual QString saveTitle() const = 0;
    // Takes a table file's record into the configuration, or refuses it and leaves it as it was.
    virtual Status loadRecord(const CustomTableRecord& rec, const std::string& file) = 0;
    // The record a Save writes, from the configuration.
    virtual CustomTableRecord savedRecord() const = 0;

    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString& text);
    // Puts `rows` into the spinner (held to its range) and sizes the grid.
    void setRows(int rows);
    void fail(const std::string& message, int row, int col);
    // A Set Decks typed outside the decks a table can hold: emptied, with the window's message.
    void RefuseSetDecks(QTableWidgetItem* item);
    QString choose(bool save);

    ProgramState& st_;
    int columns_;
    const char* help_;
    QTableWidget* G10_ = nullptr;
    QSpinBox* sp_ = nullptr;
    bool filling_ = false;
};

class frmCustTC : public CustomTableWindow {
    Q_OBJECT
public:
    // Edits seat `seat` (0..6), the seat tab shown on the set-up window's count page.
    frmCustTC(ProgramState& st, int seat, QWidget* parent = nullptr);
    bool ChkSave() override;
    void opttde_Click();
    QRadioButton* option(int i) const { return opttde_[i]; }

protected:
    void fill() override;
    QString fileKind() const override { return QStringLiteral("ctc"); }
    QString openTitle() const override { return QStringLiteral("Open New Custom TC Calc File"); }
    QString saveTitle() const override { return QStringLiteral("Create New Custom TC Calc File"); }
    Status loadRecord(const CustomTableRecord& rec, const std::string& file) override;
    CustomTableRecord savedRecord() const override;

private:
    int seat_;
    QRadioButton* opttde_[2] = {};
};

class frmCustBP : public CustomTableWindow {
    Q_OBJECT
public:
    explicit frmCustBP(ProgramState& st, QWidget* parent = nullptr);
    bool ChkSave() override;

protected:
    void fill() override;
    QString fileKind() const override { return QStringLiteral("cbp"); }
    QString openTitle() const override { return QStringLiteral("Open New BP Count File"); }
    QString saveTitle() const override { return QStringLiteral("Create New BP Table File"); }
    Status loadRecord(const CustomTableRecord& rec, const std::string& file) override;
    CustomTableRecord savedRecord() const override;
};

} // namespace kel
