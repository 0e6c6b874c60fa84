#pragma once

#include "platform/Interaction.h"

namespace qp::bench
{

// A port that shows nothing: the benchmarks meet no question and no failure.
class NullInteraction : public Interaction
{
public:
    Answer message(const MessageBox &) override { return Answer::Ok; }
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return std::nullopt; }
    QString chooseOpenFile(const FileRequest &) override { return {}; }
    QString chooseSaveFile(const FileRequest &) override { return {}; }
    QString chooseFolder(const FileRequest &) override { return {}; }
    void setStatusText(const QString &, const QString &) override {}
    void showProgress(int) override {}
    void setProgress(int) override {}
    void hideProgress() override {}
    void setPointer(Pointer) override {}
    bool openDocument(const QString &) override { return false; }
};

} // namespace qp::bench
