#pragma once
// The strategy import windows: frmImport2 ("Import VaVer Strategy") lists the user strategies of
// another installation's folder and imports the selected ones; frmImport ("Import Zr Strategy")
// imports one strategy of the older file form. The work is import.h's.
#include <QDialog>
#include <vector>

#include "strategy/play/import.h"

class QLineEdit;
class QListWidget;
class QSpinBox;

namespace kel {

struct ProgramState;

class frmImport2 : public QDialog {
    Q_OBJECT
public:
    explicit frmImport2(ProgramState& st, QWidget* parent = nullptr);
    void cmdList_Click();
    void cmdImport_Click();
    QLineEdit* folder() const { return Text1_; }
    QListWidget* list() const { return List1_; }

private:
    ProgramState& st_;
    QLineEdit* Text1_ = nullptr;
    QListWidget* List1_ = nullptr;
    std::vector<play::ImportEntry> ImportFiles_;
};

class frmImport : public QDialog {
    Q_OBJECT
public:
    explicit frmImport(ProgramState& st, QWidget* parent = nullptr);
    void cmdImport_Click();
    QLineEdit* folder() const { return Text1_; }
    QSpinBox* spinner() const { return sp_; }

private:
    ProgramState& st_;
    QLineEdit* Text1_ = nullptr;
    QSpinBox* sp_ = nullptr;
};

} // namespace kel
