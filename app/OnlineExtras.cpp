#include "app/OnlineExtras.h"

#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "app/MainLayout.h"
#include "app/ProductLinks.h"
#include "app/ThreadedActivityWindow.h"
#include "imaging/SxImageRgbaBytes.h"
#include "online/OnlineSettingsKeys.h"
#include "online/SxAdvertisementClass.h"
#include "online/SxEmailSignupDialog.h"
#include "online/SxNewsController.h"
#include "online/SxProShareController.h"
#include "platform/AppFolders.h"
#include "platform/ImageEncoder.h"

namespace keys = quillet::online::settingsKeys;

namespace quillet::app
{
namespace
{
juce::String setting (GenericAppComponent& owner, const char* key, const char* fallback)
{
    auto* settings = owner.getSettings();
    return settings != nullptr ? settings->getValue (key, fallback).trim() : juce::String (fallback);
}
} // namespace

OnlineExtras::OnlineExtras (GenericAppComponent& component) : owner (component)
{
    const auto dataFolder = platform::applicationDataFolder (owner.getProductName());
    online::FetchTrust trust;
    const auto certificates = setting (owner, keys::onlineTrustedCertificates, "");
    if (juce::File::isAbsolutePath (certificates))
        trust.trustedCertificates = juce::File (certificates);
    const auto openPage = [this] (const juce::String& page) { owner.openUrl (page); };
    auto* layout = owner.getLayout();

    SxNewsController::Options newsOptions;
    newsOptions.dataFolder = dataFolder;
    newsOptions.listAddress = setting (owner, keys::newsListAddress, productLinks::newsList);
    newsOptions.bundleIdentifier = owner.getBundleIdentifier();
    newsOptions.trust = trust;
    newsOptions.openPage = openPage;
    news = std::make_unique<SxNewsController> (newsOptions, layout != nullptr ? &layout->getNewsButton() : nullptr);
    if (layout != nullptr)
        layout->getNewsButton().setVisible (newsOptions.listAddress.isNotEmpty());

    SxAdvertisementClass::Options notificationOptions;
    notificationOptions.dataFolder = dataFolder;
    notificationOptions.feedAddress = setting (owner, keys::notificationFeedAddress, productLinks::notificationFeed);
    notificationOptions.bundleIdentifier = owner.getBundleIdentifier();
    notificationOptions.trust = trust;
    notificationOptions.openPage = openPage;
    notificationOptions.shownCallback = [this] (const juce::String& id) {
        if (auto* settings = owner.getSettings())
        {
            settings->setValue (keys::lastNotifyValue, id);
            settings->saveIfNeeded();
        }
    };
    notifications = std::make_unique<SxAdvertisementClass> (notificationOptions);

    signup = std::make_unique<SxNewsletterSignup> (setting (owner, keys::newsletterAddress, productLinks::newsletter),
                                                   owner.getProductName(), trust);

    SxProShareController::Options shareOptions;
    shareOptions.prefix = online::makerBundlePrefix;
    shareOptions.ownIdentifier = owner.getBundleIdentifier();
    shareOptions.writePicture = [this] (const juce::File& target) { return writePicture (target); };
    shareOptions.pictureName = [this] { return owner.getImageFile().getFileNameWithoutExtension(); };
    proShare = std::make_unique<SxProShareController> (shareOptions);
}

OnlineExtras::~OnlineExtras()
{
    news.reset();
    if (notifications != nullptr && notifications->getParentComponent() != nullptr)
        notifications->getParentComponent()->removeChildComponent (notifications.get());
    notifications.reset();
    signup.reset();
    proShare.reset();
}

void OnlineExtras::start()
{
    news->start();
    notifications->start();
    proShare->startSearch();
}

void OnlineExtras::previewCompleted()
{
    if (notifications->getWaiting() != nullptr && ! notifications->isShowing())
        notifications->showWaiting (owner);
}

void OnlineExtras::showNews()
{
    if (auto* layout = owner.getLayout())
        news->showNewsList (&layout->getNewsButton());
}

bool OnlineExtras::hasNewsletter() const { return signup->isAvailable(); }

void OnlineExtras::showNewsletterSignup() { signup->show(); }

void OnlineExtras::showRecommendedApps (juce::Component* anchor)
{
    // The programs may have come or gone since the last look.
    proShare->startSearch();
    proShare->showPanel (anchor);
}

juce::Result OnlineExtras::writePicture (const juce::File& target)
{
    auto* view = owner.getDocument();
    if (view == nullptr || ! owner.isImageLoaded() || owner.isRendering() || ! owner.renderFullSize())
        return juce::Result::fail ("there is no picture to send");
    auto& scheduler = owner.getRenderScheduler();
    auto* full = scheduler.getFullResult();
    if (full == nullptr)
        return juce::Result::fail ("there is no picture to send");
    auto picture = full->toDecodedImage();
    scheduler.releaseFullResult();

    struct SavePictureActivityWindow : public ThreadedActivityWindow
    {
        SavePictureActivityWindow (juce::Component& parent, SxModalHost& host, platform::DecodedImage image, juce::File file)
            : ThreadedActivityWindow ("Saving...", 10000, parent, host), picture (std::move (image)), target (std::move (file))
        {
        }
        void run() override { result = platform::ImageEncoder::encode (picture, platform::ImageFileFormat::png, 1.0f, target); }
        platform::DecodedImage picture;
        juce::File target;
        juce::Result result = juce::Result::fail ("not written");
    } window (*view, owner, std::move (picture), target);
    window.runWindow();
    return window.result;
}
} // namespace quillet::app
