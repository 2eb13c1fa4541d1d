#pragma once
// The batch window "Batch Processing": the configurations of the data folder on the left, the
// entries of the open batch file on the right, and the tools New, Open, Clear, Run Batch, Help and
// Exit. The batch file is written before every tool acts and when the window closes. "Run Batch"
// arms the batch in the settings record; the start window starts it once the window has closed.
#include <QDialog>
#include <memory>
#include <string>

class QAction;
class QListWidget;
class QListWidgetItem;
class QToolBar;

namespace kel {

struct ProgramState;
class BatchEditor;

class frmBatch : public QDialog {
    Q_OBJECT
public:
    explicit frmBatch(ProgramState& st, QWidget* parent = nullptr);
    ~frmBatch() override;

    // A click on a configuration of List1.
    void List1_Click(QListWidgetItem* item);
    // A tool of the bar HBar, by name.
    void HBar_ToolClick(const std::string& name);

    void done(int result) override;

private:
    void Save();
    void ShowEntries();

    ProgramState& st_;
    std::unique_ptr<BatchEditor> editor_;
    QListWidget* List1_ = nullptr;
    QListWidget* List2_ = nullptr;
    QToolBar* HBar_ = nullptr;
};

} // namespace kel
