#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class GenericAppComponent;
class SxNewsController;
class SxAdvertisementClass;
class SxNewsletterSignup;
class SxProShareController;

namespace quillet::app
{
/** The main component's online extras: news, notifications, the newsletter
    sign-up and send to app. The addresses come from the settings (empty by
    default: the feature is off and its button or entry hidden). */
class OnlineExtras
{
public:
    explicit OnlineExtras (GenericAppComponent& owner);
    /** Stops every download and search promptly. */
    ~OnlineExtras();

    /** Once the window is up: news, a waiting notification, the program search. */
    void start();
    /** A preview showed: the first one brings a waiting notification. */
    void previewCompleted();

    void showNews();
    bool hasNewsletter() const;
    void showNewsletterSignup();
    void showRecommendedApps (juce::Component* anchor);

    SxNewsController* getNews() const noexcept { return news.get(); }
    SxAdvertisementClass* getNotifications() const noexcept { return notifications.get(); }
    SxNewsletterSignup* getSignup() const noexcept { return signup.get(); }
    SxProShareController* getProShare() const noexcept { return proShare.get(); }

private:
    juce::Result writePicture (const juce::File& target);

    GenericAppComponent& owner;
    std::unique_ptr<SxNewsController> news;
    std::unique_ptr<SxAdvertisementClass> notifications;
    std::unique_ptr<SxNewsletterSignup> signup;
    std::unique_ptr<SxProShareController> proShare;
};
} // namespace quillet::app
