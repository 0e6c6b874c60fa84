#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace qp::shell
{

// fError: the modal error dialog of the central error handler. Its four
// values are stored before it is shown; showing fills the labels.
class ErrorDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ErrorDialog(QWidget *parent = nullptr);

    QString PassNomFonction() const { return m_nomFonction; }
    void setPassNomFonction(const QString &v) { m_nomFonction = v; }
    qint32 PassNumErreur() const { return m_numErreur; }
    void setPassNumErreur(qint32 v) { m_numErreur = v; }
    QString PassLibErreur() const { return m_libErreur; }
    void setPassLibErreur(const QString &v) { m_libErreur = v; }
    QString PassCommentaires() const { return m_commentaires; }
    void setPassCommentaires(const QString &v) { m_commentaires = v; }

    // Puts the stored values into the labels and the title (the load step).
    void load();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_nomFonction;
    qint32 m_numErreur = 0;
    QString m_libErreur;
    QString m_commentaires;

    QLabel *m_lblFonction = nullptr;
    QLabel *m_lbl4 = nullptr;
    QLabel *m_lblCommentaires = nullptr;
    QLabel *m_lblErreur = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace qp::shell
