#pragma once

#include "model/athletes/Athlete.h"
#include "model/athletes/MajLicencie.h"

#include <QDialog>
#include <QHash>

class QLabel;
class QProgressBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace qp::workspace
{

// "Mise à jour des licenciés": the athletes of the competition that differ
// from their licensee record, ticked and updated from the licensee table; a
// double-click shows the fields compared of one athlete.
class MajLicencieDialog : public QDialog
{
    Q_OBJECT
public:
    // `champNaissance`: the athlete field shown as the birth date.
    MajLicencieDialog(athletes::AthleteContext context, const QString &champNaissance, QWidget *parent = nullptr);

    QTreeWidget *athletes() const { return m_athletes; }
    QTreeWidget *detail() const { return m_detail; }
    QLabel *count() const { return m_count; }

    // ChargerListeAthletes: the list read again, each row shown as it is
    // found, the bar moving after each athlete. Done when the window first
    // becomes active (a modal window: no other window of the program takes
    // its place meanwhile).
    void charger();
    // AfficherDetail of a row.
    void afficherDetail(QTreeWidgetItem *row);
    // "Lancer la mise à jour".
    void mettreAJour();
    // "Sélectionner tout" / "Désélectionner tout".
    void cocherTout(bool checked);

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placerDetail(const QTreeWidgetItem *row);
    // The detail list hidden, its athlete's row back to normal type.
    void masquerDetail();
    void progression(int percent);
    void finProgression();
    void ligneCochee(QTreeWidgetItem *item);
    void ajouterLigne(const athletes::AthleteAMettreAJour &athlete);

    // The athlete of a row, as the list read it.
    athletes::AthleteAMettreAJour athleteDe(const QTreeWidgetItem *item) const;

    athletes::AthleteContext m_context;
    // The athletes listed, by number, each with its row as read.
    QHash<qint32, athletes::AthleteAMettreAJour> m_lus;
    QString m_champNaissance;
    QLabel *m_count = nullptr;
    QTreeWidget *m_athletes = nullptr;
    QTreeWidget *m_detail = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_barLabel = nullptr;
    QTreeWidgetItem *m_detailRow = nullptr;
    bool m_checking = false;
    bool m_charge = false;
    // The list is being read or the athletes updated: the window stays open
    // until it is done, as "Fermer" cannot be pressed meanwhile.
    bool m_occupe = false;
};

} // namespace qp::workspace
