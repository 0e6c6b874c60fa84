#pragma once

#include "platform/Interaction.h"

namespace qp
{

// The answer a box gives when its default button is taken (Enter).
Answer defaultAnswer(const MessageBox &box);

// A port for runs without a user: boxes take their default button, inputs
// their default value, file choosers are cancelled and nothing is shown.
class SilentInteraction : public Interaction
{
public:
    Answer message(const MessageBox &box) override { return defaultAnswer(box); }
    std::optional<QString> input(const QString &, const QString &, const QString &defaultValue) override
    {
        return defaultValue;
    }
    QString chooseOpenFile(const FileRequest &) override { return {}; }
    QString askSaveFile(const FileRequest &) override { return {}; }
    QString chooseFolder(const FileRequest &) override { return {}; }
    void setStatusText(const QString &, const QString &) override {}
    void showProgress(int) override {}
    void setProgress(int) override {}
    void hideProgress() override {}
    void setPointer(Pointer) override {}
    bool openDocument(const QString &) override { return false; }
};

} // namespace qp
