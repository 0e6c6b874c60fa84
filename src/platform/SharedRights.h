#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <sys/types.h>

namespace qp
{

// The files and folders of an installation that every user of it works in
// (the settings file, the base folder and what the program makes there) take
// the rights of the folder they are made in, whatever the umask of the user
// who made them: read by everyone, written by the group and the others when
// they write that folder.

// The rights of a file made in `folder`: read by everyone, written by its
// owner and by the group and the others when they write the folder.
QFileDevice::Permissions droitsPartages(const QString &folder);

// The same rights as a mode for the system's calls.
mode_t modeFichierPartage(const QString &folder);

// Gives the file just made at `path` the rights of its folder.
bool partagerFichier(const QString &path);

// A new empty file beside `path` (its name followed by a suffix of its own),
// open for reading and writing, that has the rights of its folder before
// anyone else can open it: renamed or linked to `path` afterwards, it is
// never seen there with the maker's narrower umask. fd is -1 (errno set)
// when the folder refuses it. A file system that keeps no rights of its own
// (a FAT key, a share) refuses the change: the file is made all the same,
// with the rights of its mount, and `droitsPoses` says so.
struct FichierPartageNeuf {
    int fd = -1;
    QByteArray nom;
    bool droitsPoses = false;
};
FichierPartageNeuf creerFichierPartageNeuf(const QString &path);

// Makes `folder` and each missing folder above it, each gone through by
// everyone and written as the folder it is made in is (a group's set-group
// bit is kept). True when the folder exists afterwards, whether or not its
// rights could be set.
bool creerDossierPartage(const QString &folder);

} // namespace qp
