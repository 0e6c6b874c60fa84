#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QSettings;

namespace qp {

// The workstation's settings: named text values under the organisation
// "Norvex" and the application "VindarVindor". The store's file can be
// injected (tests, a second workstation on one machine).
class Settings {
public:
    static constexpr const char *kOrganisation = "Norvex";
    static constexpr const char *kApplication = "VindarVindor";

    // Empty path: the platform's own store for the organisation and application.
    explicit Settings(const QString &filePath = {});
    ~Settings();
    Settings(const Settings &) = delete;
    Settings &operator=(const Settings &) = delete;

    QString filePath() const;

    // Raw access: a missing value reads as an invalid (null) QString.
    QString raw(const QString &name) const;
    // Writes and flushes; false when the store cannot be written.
    bool writeRaw(const QString &name, const QString &value);
    bool remove(const QString &name);
    QStringList names() const;

private:
    std::unique_ptr<QSettings> m_store;
};

} // namespace qp
