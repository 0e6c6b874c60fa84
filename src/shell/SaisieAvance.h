#pragma once

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

class QKeyEvent;
class QWidget;

namespace qp::shell
{

// Keys typed before a box could be read never answer it. A fast typist's
// keys (or a barcode reader's, or keys sent with no pause) that follow the
// one that opened a box come while it opens: the Return of a time closed a
// refusal before anyone saw it. So while a box is open, a key that comes at
// a stretch with the key before it (under kRafaleMs after it, whatever
// window took that one) is taken from the box until a key comes after a
// pause; a letter or a digit answers no button and is always taken. The keys
// typed before the box opened that the program had not read yet are taken
// too, as it opens: under it their window takes no key, and they were gone
// unseen. A key taken is offered to the widget that had the focus under the
// box (a hold of the keys there takes it in its turn), else dropped; the box
// then says so with its note (the caller's, said at the first key taken; or,
// at the first key dropped, that what was typed then was not taken). A key
// the window system sends to a window the box blocks (typed once the box
// showed, before the keyboard's focus came to it) never reaches the
// program's filters: the box says it was not taken all the same.
//
// One per port: an application event filter that follows every key's time.
class SaisieAvance : public QObject, public QAbstractNativeEventFilter
{
public:
    // Keys under this gap (their own times, in ms) are typed at a stretch.
    static constexpr quint64 kRafaleMs = 500;

    SaisieAvance();
    ~SaisieAvance() override;
    SaisieAvance(const SaisieAvance &) = delete;
    SaisieAvance &operator=(const SaisieAvance &) = delete;

    // What a box opened now guards against, for the length of a scope.
    class Boite
    {
    public:
        // `textesRepondent`: the box takes text (an input box): letters
        // and digits answer it once typed after a pause. `dire` shows a
        // note under the box's text; `note` is the caller's, said as soon
        // as a key is taken from the box (the caller knows what becomes of
        // keys typed ahead), or none: the box then says that what was typed
        // was not taken once a key is dropped. Made right before the box is
        // shown: the keys typed and not read yet are taken in first.
        Boite(SaisieAvance &suivi, QWidget &boite, bool textesRepondent,
              std::function<void(const QString &note)> dire = {}, QString note = {});
        ~Boite();
        Boite(const Boite &) = delete;
        Boite &operator=(const Boite &) = delete;

    private:
        friend class SaisieAvance;
        SaisieAvance &m_suivi;
        Boite *m_precedente;
        QPointer<QWidget> m_boite;
        // The widget that had the focus under the box.
        QPointer<QWidget> m_dessous;
        bool m_textesRepondent;
        std::function<void(const QString &)> m_dire;
        QString m_note;
        bool m_dite = false;
        // A key came after a pause: the user answers (until keys come at a
        // stretch again).
        bool m_ouverte = false;
        QSet<int> m_prises;    // keys pressed and taken from the box
        QSet<int> m_acceptees; // keys pressed and let through to it
    };

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether a key pressed now is typed ahead of the box (no side effect).
    bool enAvance(const Boite &b, const QKeyEvent &k) const;
    // A key event of the box: true when taken from it (`avance`: typed
    // before it opened, taken whatever it is).
    bool filtrer(Boite &b, QEvent::Type type, const QKeyEvent &k, bool avance = false);
    // Offered to the widget under the box: true when a hold there took it.
    bool offrir(Boite &b, const QKeyEvent &k);
    // A key of the box's was dropped: its note, once.
    static void dire(Boite &b);
    // The input of the windows not read yet, read as the box opens: its
    // keys taken from the box, any other input to the windows dropped (the
    // box would have blocked it).
    void rassembler();

    Boite *m_boite = nullptr;
    // The box whose opening reads the input not read yet.
    Boite *m_rassemblePour = nullptr;
    bool m_toucheVue = false;
    quint64 m_derniereTouche = 0;
    // The key event let through at its first stage (the box's window): its
    // second (the widget) follows it at once.
    const QEvent *m_enCours = nullptr;
};

} // namespace qp::shell
