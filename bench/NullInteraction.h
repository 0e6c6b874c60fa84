#pragma once

#include "platform/Interaction.h"

namespace qp::bench
{

// A port that shows nothing and answers every box with its default (no
// question is expected while a benchmark runs).
class NullInteraction : public qp::Interaction
{
public:
    qp::Answer message(const qp::MessageBox &) override { return qp::Answer::Ok; }
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return std::nullopt; }
    QString chooseOpenFile(const qp::FileRequest &) override { return {}; }
    QString chooseSaveFile(const qp::FileRequest &) override { return {}; }
    QString chooseFolder(const qp::FileRequest &) override { return {}; }
    void setStatusText(const QString &, const QString &) override {}
    void showProgress(int) override {}
    void setProgress(int) override {}
    void hideProgress() override {}
    void setPointer(qp::Pointer) override {}
    bool openDocument(const QString &) override { return false; }
};

} // namespace qp::bench
