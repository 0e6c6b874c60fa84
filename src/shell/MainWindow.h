#pragma once

#include <QMainWindow>

class QMdiArea;

namespace qp {

// The main multi-document window "Quorel Pedral".
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    QMdiArea *mdiArea() const { return m_mdi; }

private:
    QMdiArea *m_mdi = nullptr;
};

} // namespace qp
