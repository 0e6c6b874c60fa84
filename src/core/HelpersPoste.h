#pragma once

#include <QString>
#include <functional>

namespace qp
{

class Settings;

// The workstation's name: the machine's name, upper-cased as the
// multi-station ranges compare it, unless the setting `NomPoste` names the
// workstation (so that two workstations can run on one machine). One object
// lives in the application's context: the name is read once per run.
class NomPoste
{
public:
    static constexpr const char *kSetting = "NomPoste";
    // Kind of GetNomBaseTemp that names the print database.
    static constexpr qint16 kBaseImpression = 2;

    using Reader = std::function<QString()>;
    // `settings` may be null (no override); `reader` gives the machine's
    // name (QSysInfo::machineHostName() when not given).
    explicit NomPoste(const Settings *settings = nullptr, Reader reader = {});

    // The cached name; an empty name is read again at the next call.
    QString GetNomPoste();
    // The file name of the workstation's print database (kind 2): the name,
    // read afresh ("basetemp" when there is none), followed by "Impr.db".
    // Other kinds give the name alone.
    QString GetNomBaseTemp(qint16 kind) const;

private:
    QString read() const;
    const Settings *m_settings;
    Reader m_reader;
    QString m_cached;
};

} // namespace qp
