#include "shell/SaisieAvance.h"

#include "core/MessageTable.h"
#include "grid/ui/KeyHold.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QWidget>
#include <QWindow>

#include <cstring>

namespace qp::shell
{

SaisieAvance::SaisieAvance()
{
    if (qApp) {
        qApp->installEventFilter(this);
        qApp->installNativeEventFilter(this);
    }
}

SaisieAvance::~SaisieAvance()
{
    if (qApp) {
        qApp->removeNativeEventFilter(this);
        qApp->removeEventFilter(this);
    }
}

SaisieAvance::Boite::Boite(SaisieAvance &suivi, QWidget &boite, bool textesRepondent,
                           std::function<void(const QString &)> dire, QString note)
    : m_suivi(suivi), m_precedente(suivi.m_boite), m_boite(&boite), m_dessous(QApplication::focusWidget()),
      m_textesRepondent(textesRepondent), m_dire(std::move(dire)), m_note(std::move(note))
{
    m_suivi.m_boite = this;
    m_suivi.m_enCours = nullptr;
    m_suivi.rassembler();
}

SaisieAvance::Boite::~Boite()
{
    m_suivi.m_boite = m_precedente;
    m_suivi.m_enCours = nullptr;
}

bool SaisieAvance::enAvance(const Boite &b, const QKeyEvent &k) const
{
    // Text typed into a box of buttons was meant for the window under it.
    const QString texte = k.text();
    const bool caractere = !texte.isEmpty() && texte.at(0).isPrint() && texte != QLatin1String(" ") &&
                           !(k.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (caractere && !b.m_textesRepondent)
        return true;
    // A time going back (another source of keys, a clock that wrapped)
    // counts as no pause.
    const bool rafale =
        m_toucheVue && (k.timestamp() < m_derniereTouche || k.timestamp() - m_derniereTouche < kRafaleMs);
    return rafale && !b.m_ouverte;
}

namespace
{
// A modifier alone types nothing: dropped, nothing typed is lost.
bool modificateurSansTexte(const QKeyEvent &k)
{
    switch (k.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return true;
    default:
        return false;
    }
}

bool clicFenetreSousBoite(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}
} // namespace

bool SaisieAvance::filtrer(Boite &b, QEvent::Type type, const QKeyEvent &k, bool avance)
{
    switch (type) {
    case QEvent::ShortcutOverride:
        // Accepted, the override makes the key come as a press, taken then.
        return avance || enAvance(b, k);
    case QEvent::KeyPress: {
        if (!avance && !enAvance(b, k)) {
            b.m_ouverte = true;
            b.m_acceptees.insert(k.key());
            return false;
        }
        b.m_ouverte = false;
        b.m_prises.insert(k.key());
        const bool gardee = offrir(b, k);
        // The caller's note as soon as a key is taken; else, once a key
        // typed is dropped, that it was not taken.
        if (!b.m_note.isEmpty() || (!gardee && !modificateurSansTexte(k)))
            dire(b);
        return true;
    }
    case QEvent::KeyRelease:
        if (b.m_prises.remove(k.key())) {
            offrir(b, k);
            return true;
        }
        // The release of a key pressed before the box opened answers
        // nothing either.
        return !b.m_acceptees.remove(k.key());
    default:
        return false;
    }
}

void SaisieAvance::dire(Boite &b)
{
    if (b.m_dite || !b.m_dire)
        return;
    b.m_dite = true;
    b.m_dire(b.m_note.isEmpty() ? texteSaisieEnsuite() : b.m_note);
}

bool SaisieAvance::offrir(Boite &b, const QKeyEvent &k)
{
    if (!b.m_dessous)
        return false;
    grid::ui::ToucheAvance offre(k);
    QCoreApplication::sendEvent(b.m_dessous, &offre);
    return offre.isAccepted();
}

void SaisieAvance::rassembler()
{
    // Only the box being opened takes them: another box opened meanwhile
    // (by what the events run) is answered as any box is.
    const QScopedValueRollback pour(m_rassemblePour, m_boite);
    // The keys the window system has sent and the program not read yet
    // come in too (a round trip to it, then its events): read once the box
    // showed, they would come to the window under it, which the box blocks.
    QGuiApplication::sync();
}

namespace
{
// An X11 event (xcb) as the window system sends it: its kind in the first
// byte (the top bit marks one sent by another client), a key press's window
// in the four bytes from the twelfth.
constexpr unsigned char kXcbAppuiTouche = 2;
constexpr std::size_t kXcbFenetreTouche = 12;

// The window the box blocks: one of the program's, neither the box's nor
// one it opened (a list of its own).
bool bloqueeParLaBoite(quint32 id, const QWidget &boite)
{
    const QWindow *fenetreBoite = boite.windowHandle();
    if (!fenetreBoite)
        return false;
    for (const QWindow *w : QGuiApplication::allWindows()) {
        if (!w->handle() || w->winId() != id)
            continue;
        for (const QWindow *p = w; p; p = p->transientParent())
            if (p == fenetreBoite)
                return false;
        return true;
    }
    return false;
}
} // namespace

bool SaisieAvance::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // Only once the box shows: before, the key comes through the filters.
    if (!m_boite || !m_boite->m_boite || m_rassemblePour == m_boite || !message ||
        eventType != QByteArrayLiteral("xcb_generic_event_t"))
        return false;
    const auto *octets = static_cast<const unsigned char *>(message);
    if ((octets[0] & 0x7f) != kXcbAppuiTouche)
        return false;
    quint32 fenetre = 0;
    std::memcpy(&fenetre, octets + kXcbFenetreTouche, sizeof fenetre);
    // The window system's focus still on the window under the box: the
    // program drops the key there before any filter, unseen.
    if (bloqueeParLaBoite(fenetre, *m_boite->m_boite))
        dire(*m_boite);
    return false;
}

bool SaisieAvance::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool rassemblement = m_boite && m_rassemblePour == m_boite;
    // As the box opens, the clicks not read yet go nowhere: the box would
    // have blocked them.
    if (rassemblement && clicFenetreSousBoite(type))
        return true;
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    const auto &k = static_cast<const QKeyEvent &>(*event);
    bool prise = false;
    if (rassemblement) {
        // Typed before the box opened, read only now: taken whatever it is,
        // at the first stage it comes to (its window's, or the widget it
        // was sent to).
        prise = filtrer(*m_boite, type, k, true);
    } else if (m_boite && m_boite->m_boite) {
        QWidget *boite = m_boite->m_boite;
        // A key of the window system comes to the box's window first, then
        // to its widget that has the focus: it is decided once, at the
        // first.
        if (watched->isWindowType()) {
            m_enCours = nullptr;
            if (watched == boite->windowHandle()) {
                prise = filtrer(*m_boite, type, k);
                if (!prise)
                    m_enCours = event;
            }
        } else if (watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == boite) {
            if (event == m_enCours)
                m_enCours = nullptr; // let through at its window
            else
                prise = filtrer(*m_boite, type, k);
        }
    }
    if (type == QEvent::ShortcutOverride) {
        if (prise)
            event->accept();
    } else {
        // Whatever window it goes to, a key's time starts the gap to the next.
        m_toucheVue = true;
        m_derniereTouche = k.timestamp();
    }
    return prise || QObject::eventFilter(watched, event);
}

} // namespace qp::shell
