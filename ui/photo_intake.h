#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>

#include "photo/photo_size.h"
#include "ui/platform.h"

class QMimeData;
class QTimer;
class QWidget;

namespace ui {

// What a drop or a paste hands over, in the order in which it counts:
//   1. a file: the first local one that an address names (file:);
//   2. a picture's bytes: encoded image data (image/...); bytes of no stated type
//      (application/octet-stream) that come with an address, as a picture dragged out of a
//      browser comes; on Windows a browser's file contents (FileGroupDescriptorW with
//      FileContents); else a bare bitmap's header, where only a paste finds one;
//   3. an address that is no local file (text/uri-list, or a browser's text/x-moz-url or
//      _NETSCAPE_URL): refused on any control, never typed into a field;
//   4. text, which is left to the fields as it always was.
// Where nothing names an address, text counts before a picture on a text field: a
// spreadsheet's copied cells come with a picture of themselves beside their text, and a user
// pasting them into a field means the text.
struct Handover {
    enum class Kind { Nothing, File, ImageData, Bitmap, Text, Address };
    Kind kind = Kind::Nothing;
    platform::NativePath path;  // File
    QByteArray bytes;           // ImageData, Bitmap
    QString name;               // ImageData: the name it came with, empty for none
    QString address;            // Address: the first of them
};
// `onto_field`: on a text field. Without `with_bytes`, a picture's kind alone (while it is
// dragged, before it is dropped).
Handover WhatIsHandedOver(const QMimeData& data, bool onto_field, bool with_bytes = true);

// Takes the photos a user hands a window: files and image data dropped anywhere on it or
// pasted into it (Strg+V), the file chosen in the file dialog (ChooseFile), and the file named
// on the command line. A photo's size and the name it is shown by go to `take`; a photo that
// gives none is refused in the error box, as every error of a handler is, with the window as
// its owner. Nothing is taken while a modal box is open.
//
// A drop is taken at once and read afterwards, so that the drag of the program it comes from
// is never held. A file is read beside the user-interface thread, so that a slow disk or share
// never freezes the window; after 5 seconds without an answer it is refused. What is handed
// over later replaces what is still being read.
class PhotoIntake : public QObject {
    Q_OBJECT

public:
    using Take = std::function<void(photo::PixelSize, const std::string& shown_name)>;

    // Watches `window` and every control on it (created before this).
    PhotoIntake(QWidget* window, Take take);

    // Reads the photo in the file at `path`.
    void ReadFile(const platform::NativePath& path);

    // Asks for a photo in the platform's file dialog ("Foto öffnen", filtered to the photos
    // the reader reads, or all files) and reads the one chosen; a dialog that is cancelled
    // changes nothing. It starts in the user's pictures folder, and once a file's photo has
    // been taken, in that file's folder. The focus goes back to where it was.
    void ChooseFile();

    // How long a file may take to answer.
    static constexpr std::chrono::milliseconds kAnswerTime{5000};

    // Reads a file's photo (platform::ReadPhotoFile). Tests replace it to see what a slow file
    // does; an empty one restores the system's.
    using FileReader =
        std::function<photo::PixelSize(const platform::NativePath&, std::string_view)>;
    static void SetFileReader(FileReader reader);

    // Shows the file dialog with its caption, first folder and filters (as
    // QFileDialog::getOpenFileName takes them), and gives the file chosen, or none. Tests
    // replace it; an empty one restores the platform's dialog.
    using FileChooser = std::function<std::optional<QString>(
        QWidget* parent, const QString& caption, const QString& folder, const QString& filters)>;
    static void SetFileChooser(FileChooser chooser);

    // The dialog's filters: the photos by every extension of the files the reader reads, in
    // lower and in upper case (file names from cameras are upper case, and some dialogs tell
    // case), then all files.
    static QString FileFilters();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Reading {
        std::future<photo::PixelSize> size;
        std::chrono::steady_clock::time_point until;
        std::string shown_name;
        QString folder;
    };

    // What a drag hands over where it is now: asked of its data once for each control it
    // enters (each ask of a drag's data is a round trip to the program it comes from), and
    // with the picture's bytes only once it is dropped.
    Handover Dragged(const QMimeData& data, bool onto_field, bool dropped);
    bool TakesInput() const;
    bool Paste();
    void TakeLater(Handover handover);
    void TakeNow(const Handover& handover);
    void LookForAnswer();
    QString FirstFolder() const;

    QWidget* window_;
    Take take_;
    QTimer* answer_timer_;
    std::optional<Reading> reading_;
    struct DragSeen {
        const QMimeData* data;
        bool onto_field;
        Handover handover;
    };
    std::optional<DragSeen> dragged_;  // while a drag is over a control
    QString last_folder_;              // of the last file whose photo was taken
};

}  // namespace ui
