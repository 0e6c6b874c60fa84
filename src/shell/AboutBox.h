#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace qp::shell
{

// fCommunAbout: the program's name, description and version, the file and
// structure version of the database in use, and the dates of the last
// licensee and club file imports.
class AboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr);

    QString Info_Appli_Name() const { return m_name; }
    void setInfo_Appli_Name(const QString &v);
    QString Info_Appli_Descriptif() const { return m_descriptif; }
    void setInfo_Appli_Descriptif(const QString &v);
    QString Info_Appli_Version() const { return m_version; }
    QString Info_Base_Emplacement() const { return m_emplacement; }
    QString Info_Base_Version() const { return m_baseVersion; }
    QString Info_Maj_Licence() const { return m_majLicence; }
    void setInfo_Maj_Licence(const QString &v);
    QString Info_Maj_Club() const { return m_majClub; }
    void setInfo_Maj_Club(const QString &v);

    // Fills the version and database lines and the caption. The path and
    // version are those of the database in use (empty when none is open).
    void remplir(const QString &cheminBase, const QString &versionStructure);
    // remplir, then the box is shown modally; returns when it is closed.
    void InitForm(const QString &cheminBase, const QString &versionStructure);

    QLabel *lblInfo(int index) const;

private:
    QString m_name;
    QString m_descriptif;
    QString m_version;
    QString m_emplacement;
    QString m_baseVersion;
    QString m_majLicence;
    QString m_majClub;
    QLabel *m_info[7] = {};
};

} // namespace qp::shell
