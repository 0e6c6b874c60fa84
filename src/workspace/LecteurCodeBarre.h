#pragma once

#include <QObject>

namespace qp
{
class Interaction;
}

namespace qp::workspace
{

class Workspace;

// A read of the reader is framed by "*" at both ends (CODE 39 with its start
// and stop characters sent); "*" alone is one.
bool IsLectureCodeBarreCorrecte(const QString &lecture);
// A read of a code: its two framing characters at least ("**" reads an empty code).
bool IsLectureCode(const QString &texte);
// "Tester la configuration": the user scans a printed bib label into an
// input box and is told whether the reader sends its framing characters.
void TestConfigLcb(Interaction &ui);

// The barcode reader mode of the workspace: the user wishes the reader on
// (menu "Lecteur codeBarre" > "Activer"), and the mode follows the selected
// node wherever it applies: 1 on a race's individual results (a read is a
// bib), 2 on an individual event's entry list (a read is a licence number),
// 0 elsewhere. Leaving those pages turns the reader off without forgetting
// the wish; coming back turns it on again.
class LecteurCodeBarre : public QObject
{
    Q_OBJECT
public:
    // Owned by the workspace; follows each node selection.
    explicit LecteurCodeBarre(Workspace &workspace);

    // SetModeLecteurCB: the mode for the selected node and the wish, stored
    // in the workspace's state; answers it.
    int SetModeLecteurCB(bool activer);
    // ActivateLecteurCB: the user's wish; answers the mode (0: the reader
    // cannot work on the selected node, and the wish is dropped).
    int ActivateLecteurCB(bool activer);
    bool souhaite() const { return m_souhait; }

Q_SIGNALS:
    // The mode changed (the status bar's "Lcb" pane shows while it is not 0).
    void modeChanged(int mode);

private:
    Workspace &m_ws;
    bool m_souhait = false;
};

} // namespace qp::workspace
