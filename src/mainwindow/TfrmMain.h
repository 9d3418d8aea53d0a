// The main window: hosts the eleven pages, the navigation list, the axis list and the document commands.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <optional>
#include <string>

#include "document/ZelData.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QItemSelection;
class QTimer;

class TfrmMotDevMap;
class TfrmDioDevMap;
class TfrmTitleMot;
class TfrmMotSetGen;
class TfrmMotSetBasic;
class TfrmMotSetHome;
class TfrmMotSetSpeed;
class TfrmMotSetEvent;
class TfrmMotSetAdv;
class TfrmDiLogic;
class TfrmDoLogic;

namespace Ui {
class TfrmMain;
}

class TfrmMain : public QWidget {
    Q_OBJECT

public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Services the pages and dialogs use.
    void SetModified(int flag);
    int GetAxisSel() const;
    int GetNumDefinedAxes() const;
    int GetNumDefinedDi() const;
    int GetNumDefinedDo() const;
    bool IsApplyToAll() const;
    QRect Shape1Rect() const;
    // While the image holds the bytes of an older-layout file, shows "Convert to 64bit ZEL file first."
    // (owned by `owner`, the main window by default) and answers true: the command must stop there.
    bool RefuseWhileOlderLayout(QWidget* owner = nullptr);
    void InitZleAxisData(TZelData_V2& image, int axis) { ::InitZleAxisData(image, axis); }
    void ResetZelStructure(TZelData_V2& image) { ::ResetZelStructure(image); }

    // Navigation, axis list and page hosting.
    void UpdateAxisList();
    void RefreshAllPages();

    // Document commands; a null sender is the first tick's call (no question, no dialog).
    void btnFileNewClick(QObject* sender);
    void btnFileOpenClick(QObject* sender);
    void btnFileSaveClick(QObject* sender);
    void btnFileSaveAsClick(QObject* sender);
    void btnApplyAllClick(QObject* sender);
    void btnConvertClick(QObject* sender);
    void btnCodeClick(QObject* sender);
    void btnCodeAllClick(QObject* sender);

    // Start-up and shutdown.
    void Timer1Timer();
    void On_imgCloseClick();
    // The title-bar images: minimise, stay on top on and off, About.
    void On_imgMinClick();
    void On_imgTopClick();
    void On_imgTopUpClick();
    void On_imgAboutClick();
    void ReadCfgFile();
    void WriteCfgFile();

    // The pages, in creation order. Owned by the main window.
    TfrmMotDevMap* m_frmMotDevMap = nullptr;
    TfrmDioDevMap* m_frmDioDevMap = nullptr;
    TfrmTitleMot* m_frmTitleMot = nullptr;
    TfrmMotSetGen* m_frmMotSetGen = nullptr;
    TfrmMotSetBasic* m_frmMotSetBasic = nullptr;
    TfrmMotSetHome* m_frmMotSetHome = nullptr;
    TfrmMotSetSpeed* m_frmMotSetSpeed = nullptr;
    TfrmMotSetEvent* m_frmMotSetEvent = nullptr;
    TfrmMotSetAdv* m_frmMotSetAdv = nullptr;
    TfrmDiLogic* m_frmDiLogic = nullptr;
    TfrmDoLogic* m_frmDoLogic = nullptr;

    // Controls other windows reach.
    QCheckBox* chkApplyToAll() const;
    QFrame* Shape1() const;
    QTreeWidget* ListView1() const;
    QTreeWidget* CategoryButtons1() const;

    // Size of the file last read by Open or by the converter; 0 until one was read.
    long m_nFileSize = 0;
    // Whether Open or the converter has read a file: an empty file read is of the older layout too.
    bool m_bFileRead = false;
    // Whether the image holds the bytes of an older-layout file (read by Open or by the converter's
    // read-back): then Save, Save As, Apply All, Code and Code All refuse. New gives a current document
    // and ends it, while the navigation stays blocked as long as m_nFileSize says so.
    bool m_bOlderImage = false;
    // The converter's source: the last file that Open found not to be of the current layout.
    std::string m_strConvSrcPath;
    // The last document named at start-up when it could not be read: not the document's file, but what the
    // configuration keeps remembering until another document takes the path.
    std::string m_strUnopenedPath;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    void FormDestroy();

    // Document commands' helpers.
    bool IsOlderLayoutLoaded() const;
    bool AskSaveChanges(QObject* sender);
    bool AskSaveBeforeClosing();
    bool SaveDocument();
    std::optional<std::string> ChooseFile(bool save, const QString& title);
    std::optional<std::string> CommandPath(QObject* sender, bool save, const QString& title);
    // The path label: the path shown whole where it fits, else cut in its middle; its tool tip holds
    // the whole path. ShowDocumentPath also colours the label blue.
    void ShowPathText(const char* path);
    void ShowDocumentPath(const char* path);
    void ShowFileError(const QString& text);
    void FillMapsFromInstalled(TZelData_V2& image);
    void AdoptDocument(const TZelData_V2& image, const std::string& path);
    void CategoryButtons1SelectedItemChange(QTreeWidgetItem* item);
    void ShowItemOnViewChosen();
    void ListView1SelectItem();
    void ListView1SelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void HideAllPages();
    QWidget* PageForItem(int category, int index) const;

    // The skinned frame.
    void SetUpFrame();
    void PlaceHoverImages();
    bool WndProc(QEvent* event);
    bool TitleImageClick(QObject* watched, QEvent* event);
    void SetStayOnTop(bool on);

    std::unique_ptr<Ui::TfrmMain> ui;
    QTimer* Timer1 = nullptr;
    bool m_bInitial = false; // set by the first timer tick, which alone acts
    bool m_bClosingFromImage = false;
    // Set while the axis list reports the rows that lost the selection: their refresh finds no selected
    // axis, as it would before the new row is selected.
    bool m_bLosingSelection = false;
    // The navigation item whose page is on view: choosing it again runs nothing.
    QTreeWidgetItem* m_itemOnView = nullptr;
    // The native window whose pointer events go through the frame's hit test.
    QPointer<QWindow> m_frameWindow;
    // A press on the caption whose drag is still under way: its moves and release belong to the frame.
    bool m_bCaptionPressed = false;
    // Where the window manager would not move the window, the window follows the pointer itself: the
    // pointer's offset from the window's corner while that drag lasts.
    std::optional<QPoint> m_dragOffset;
};

// The main window of the process (the pages reach it through this global).
extern TfrmMain* frmMain;
