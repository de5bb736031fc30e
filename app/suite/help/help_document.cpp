// The help compiled into the program: shown until topics were fetched from the server once.
#include "zoru_help.h"

// Rules to keep when editing the topics: each "id" is unique, "route" is "/help/" followed by that
// id, and "related" lists ids of topics in this same document. Renaming "support-ticket", for
// example, also means changing its route and the "related" list of "help-centre", which points to
// it. "steps", "flow" and "tips" must stay arrays even with a single entry, because textsOf() in
// help_screen.cpp gives an empty list for a plain string. The screen's rows carry neither "who",
// "cat", "route", "related" nor "tags", so a change to those does not show in them.
const QByteArray &builtInHelpDocument() {
  // The raw string ends only at a closing parenthesis followed by the delimiter word and a quote,
  // so the quotes, parentheses and commas of the JSON need no escaping. Nothing may be added
  // between the delimiters that is not JSON: a C++ comment in there would become part of the
  // document, and a comma after the last element of a list makes a strict parser reject the whole
  // text, not just one topic. QByteArrayLiteral takes the length from the literal at compile time
  // and points at that constant data instead of copying it to the heap. The icons make the bytes
  // non-ASCII, so the file has to stay UTF-8.
  static const QByteArray document = QByteArrayLiteral(R"help({
 "topics": [
  {
   "id": "suite-account",
   "cat": "apps",
   "icon": "👤",
   "title": "Your VELUNA account",
   "route": "/help/suite-account",
   "summary": "One sign-in for every VELUNA app.",
   "purpose": "Use one account across the suite's apps.",
   "who": "Everyone who uses the VELUNA apps.",
   "steps": [
    "Open any VELUNA app",
    "Sign in with your user name and password",
    "Stay signed in on this device"
   ],
   "flow": [
    "The server keeps one account for all apps",
    "Each app asks it who you are"
   ],
   "tips": [
    "Sign out on shared computers"
   ],
   "related": [
    "help-centre"
   ],
   "tags": [
    "account",
    "sign in",
    "login",
    "password"
   ]
  },
  {
   "id": "two-step",
   "cat": "apps",
   "icon": "🔐",
   "title": "Two-step sign-in",
   "route": "/help/two-step",
   "summary": "A code keeps your account safe.",
   "purpose": "Protects your account when your password leaks.",
   "who": "Everyone who uses the VELUNA apps.",
   "steps": [
    "Sign in with your password",
    "Enter the code the server sends",
    "Press Verify"
   ],
   "flow": [
    "The server asks for a code after the password",
    "Without the code nobody gets in"
   ],
   "tips": [
    "Never share your code with anyone"
   ],
   "related": [
    "help-centre"
   ],
   "tags": [
    "code",
    "security",
    "mfa",
    "verify"
   ]
  },
  {
   "id": "apps-page",
   "cat": "apps",
   "icon": "🧩",
   "title": "The VELUNA apps page",
   "route": "/help/apps-page",
   "summary": "See every app of the suite in one place.",
   "purpose": "Find and open the suite's other apps.",
   "who": "Everyone who uses the VELUNA apps.",
   "steps": [
    "Press the apps icon in the top bar",
    "Browse the sections",
    "Tap an app to open its web page"
   ],
   "flow": [
    "The list comes from the suite's server",
    "It is kept for use offline"
   ],
   "tips": [
    "The badge on the icon counts updates"
   ],
   "related": [
    "help-centre"
   ],
   "tags": [
    "apps",
    "suite",
    "sections",
    "open"
   ]
  },
  {
   "id": "connect-apps",
   "cat": "apps",
   "icon": "🔗",
   "title": "Connect my VELUNA apps",
   "route": "/help/connect-apps",
   "summary": "Enter your details once for every app.",
   "purpose": "Shares your name, mobile and other details with the other VELUNA apps on this computer.",
   "who": "Everyone who uses the VELUNA apps.",
   "steps": [
    "Open the apps page",
    "Check the details shown",
    "Press Connect"
   ],
   "flow": [
    "The details go into one shared file",
    "Every VELUNA app on this computer reads it"
   ],
   "tips": [
    "Nothing leaves your computer when you connect"
   ],
   "related": [
    "help-centre"
   ],
   "tags": [
    "profile",
    "connect",
    "details",
    "share"
   ]
  },
  {
   "id": "updates",
   "cat": "apps",
   "icon": "⬆️",
   "title": "Updating the app",
   "route": "/help/updates",
   "summary": "New versions install by themselves.",
   "purpose": "Keeps the app up to date without effort.",
   "who": "Everyone who uses the VELUNA apps.",
   "steps": [
    "Wait for the message that an update is ready",
    "Press Restart now, or just close the app",
    "The app starts again with the new version"
   ],
   "flow": [
    "The new version is downloaded in the background",
    "It is checked before it is installed"
   ],
   "tips": [
    "Use Check again on the apps page to look for updates"
   ],
   "related": [
    "help-centre"
   ],
   "tags": [
    "update",
    "version",
    "restart",
    "install"
   ]
  },
  {
   "id": "help-centre",
   "cat": "apps",
   "icon": "🛟",
   "title": "Using the help centre",
   "route": "/help/help-centre",
   "summary": "Search help, ask questions, contact us.",
   "purpose": "Answers about every part of the app.",
   "who": "Everyone who uses the VELUNA apps.",
   "steps": [
    "Type words into Search help",
    "Ask a question in your own words",
    "Open a source to read the full topic"
   ],
   "flow": [
    "Help topics are kept on this device",
    "Answers come from the help service"
   ],
   "tips": [
    "Help works offline with the saved topics"
   ],
   "related": [
    "support-ticket"
   ],
   "tags": [
    "help",
    "search",
    "question",
    "answer"
   ]
  },
  {
   "id": "support-ticket",
   "cat": "apps",
   "icon": "🎫",
   "title": "Contacting support",
   "route": "/help/support-ticket",
   "summary": "Send us a message and we reply.",
   "purpose": "Reach a person when help does not answer.",
   "who": "Everyone who uses the VELUNA apps.",
   "steps": [
    "Press Contact support",
    "Write your phone or email and your message",
    "Press Send"
   ],
   "flow": [
    "Your message opens a ticket",
    "We reply on your phone or email"
   ],
   "tips": [
    "Keep the ticket number for later"
   ],
   "related": [
    "help-centre"
   ],
   "tags": [
    "support",
    "ticket",
    "contact",
    "message"
   ]
  },
  {
   "id": "language",
   "cat": "apps",
   "icon": "🌐",
   "title": "Changing the language",
   "route": "/help/language",
   "summary": "The app speaks seventeen languages.",
   "purpose": "Use the app in the language you read best.",
   "who": "Everyone who uses the VELUNA apps.",
   "steps": [
    "Press the language button in the top bar",
    "Choose your language",
    "Every screen changes at once"
   ],
   "flow": [
    "Your choice is kept on this device"
   ],
   "tips": [
    "Newer translations arrive with updates"
   ],
   "related": [
    "help-centre"
   ],
   "tags": [
    "language",
    "hindi",
    "tamil",
    "translation"
   ]
  },
  {
   "id": "theme",
   "cat": "apps",
   "icon": "🌗",
   "title": "Light and dark look",
   "route": "/help/theme",
   "summary": "Choose the look that suits you.",
   "purpose": "Makes the app easier on your eyes.",
   "who": "Everyone who uses the VELUNA apps.",
   "steps": [
    "Open the More menu",
    "Switch between light and dark"
   ],
   "flow": [
    "The choice applies to every screen"
   ],
   "tips": [
    "Dark suits evenings"
   ],
   "related": [
    "help-centre"
   ],
   "tags": [
    "theme",
    "dark",
    "light",
    "colours"
   ]
  },
  {
   "id": "zoom",
   "cat": "apps",
   "icon": "🔍",
   "title": "Zooming a page",
   "route": "/help/zoom",
   "summary": "Make everything bigger.",
   "purpose": "Helps when text is too small.",
   "who": "Everyone who uses the VELUNA apps.",
   "steps": [
    "Hold Ctrl and turn the mouse wheel",
    "Press the pill to reset"
   ],
   "flow": [
    "The whole page grows, dialogs too"
   ],
   "tips": [
    "Zoom up to four times"
   ],
   "related": [
    "help-centre"
   ],
   "tags": [
    "zoom",
    "bigger",
    "text size"
   ]
  },
  {
   "id": "feed",
   "cat": "apps",
   "icon": "📰",
   "title": "Your home feed",
   "route": "/help/feed",
   "summary": "Posts of friends and groups.",
   "purpose": "See what the people you know share.",
   "who": "Everyone who uses the VELUNA apps.",
   "steps": [
    "Open the Home tab",
    "Scroll down for older posts",
    "Pull down to refresh"
   ],
   "flow": [
    "The server picks the posts",
    "Sponsored posts are marked"
   ],
   "tips": [
    "Hide a sponsored post from its menu"
   ],
   "related": [
    "help-centre"
   ],
   "tags": [
    "feed",
    "home",
    "posts"
   ]
  },
  {
   "id": "posting",
   "cat": "apps",
   "icon": "✍️",
   "title": "Writing a post",
   "route": "/help/posting",
   "summary": "Share text, photos and more.",
   "purpose": "Tell your friends what is new.",
   "who": "Everyone who uses the VELUNA apps.",
   "steps": [
    "Press Post",
    "Write your text and add photos",
    "Choose who sees it and press Post"
   ],
   "flow": [
    "Posts go to your friends or a group"
   ],
   "tips": [
    "Mark AI-made content as AI-made"
   ],
   "related": [
    "help-centre"
   ],
   "tags": [
    "post",
    "write",
    "photo",
    "share"
   ]
  },
  {
   "id": "comments",
   "cat": "apps",
   "icon": "💬",
   "title": "Comments and reactions",
   "route": "/help/comments",
   "summary": "Talk about a post.",
   "purpose": "Reply to what others share.",
   "who": "Everyone who uses the VELUNA apps.",
   "steps": [
    "Open a post",
    "Write a comment",
    "Hold the like button for more reactions"
   ],
   "flow": [
    "Replies sit under their comment"
   ],
   "tips": [
    "Be kind in comments"
   ],
   "related": [
    "help-centre"
   ],
   "tags": [
    "comment",
    "reply",
    "reaction",
    "like"
   ]
  },
  {
   "id": "friends",
   "cat": "apps",
   "icon": "🤝",
   "title": "Friends",
   "route": "/help/friends",
   "summary": "Requests, suggestions and birthdays.",
   "purpose": "Keep in touch with the people you know.",
   "who": "Everyone who uses the VELUNA apps.",
   "steps": [
    "Open the Friends tab",
    "Accept or decline requests",
    "Add people you may know"
   ],
   "flow": [
    "Friends see each other's posts"
   ],
   "tips": [
    "Snooze someone for a break"
   ],
   "related": [
    "help-centre"
   ],
   "tags": [
    "friends",
    "request",
    "follow"
   ]
  },
  {
   "id": "groups",
   "cat": "apps",
   "icon": "👥",
   "title": "Groups",
   "route": "/help/groups",
   "summary": "Communities around what you like.",
   "purpose": "Meet people with the same interests.",
   "who": "Everyone who uses the VELUNA apps.",
   "steps": [
    "Open the Groups tab",
    "Join a group or create one",
    "Post in the group"
   ],
   "flow": [
    "Admins approve members and posts"
   ],
   "tips": [
    "Read a group's rules first"
   ],
   "related": [
    "help-centre"
   ],
   "tags": [
    "group",
    "join",
    "community"
   ]
  },
  {
   "id": "notifications",
   "cat": "apps",
   "icon": "🔔",
   "title": "Notifications",
   "route": "/help/notifications",
   "summary": "What happened while you were away.",
   "purpose": "Never miss a reply or a request.",
   "who": "Everyone who uses the VELUNA apps.",
   "steps": [
    "Open the Notifications tab",
    "Tap a notice to open it"
   ],
   "flow": [
    "The badge counts unread notices"
   ],
   "tips": [
    "Opening a notice marks it read"
   ],
   "related": [
    "help-centre"
   ],
   "tags": [
    "notifications",
    "alerts",
    "badge"
   ]
  },
  {
   "id": "saved",
   "cat": "apps",
   "icon": "🔖",
   "title": "Saved posts",
   "route": "/help/saved",
   "summary": "Keep posts to read later.",
   "purpose": "Find a post again without searching.",
   "who": "Everyone who uses the VELUNA apps.",
   "steps": [
    "Open a post's menu",
    "Press Save",
    "Open Saved from the top bar"
   ],
   "flow": [
    "Saved posts stay until you remove them"
   ],
   "tips": [
    "Only you see what you saved"
   ],
   "related": [
    "help-centre"
   ],
   "tags": [
    "saved",
    "bookmark",
    "later"
   ]
  },
  {
   "id": "memories",
   "cat": "apps",
   "icon": "🕰️",
   "title": "Memories",
   "route": "/help/memories",
   "summary": "Your posts from this day in past years.",
   "purpose": "Look back at what you shared.",
   "who": "Everyone who uses the VELUNA apps.",
   "steps": [
    "Press the memories icon",
    "Scroll through the years"
   ],
   "flow": [
    "The hint shows when there are memories"
   ],
   "tips": [
    "Share a memory again with one press"
   ],
   "related": [
    "help-centre"
   ],
   "tags": [
    "memories",
    "past",
    "history"
   ]
  },
  {
   "id": "stories",
   "cat": "apps",
   "icon": "📸",
   "title": "Stories",
   "route": "/help/stories",
   "summary": "Moments that disappear after a day.",
   "purpose": "Share a quick photo or video.",
   "who": "Everyone who uses the VELUNA apps.",
   "steps": [
    "Press Add story",
    "Pick a photo or video",
    "Share it"
   ],
   "flow": [
    "Stories show at the top of the feed"
   ],
   "tips": [
    "See who viewed your story"
   ],
   "related": [
    "help-centre"
   ],
   "tags": [
    "story",
    "photo",
    "video"
   ]
  },
  {
   "id": "privacy",
   "cat": "apps",
   "icon": "🛡️",
   "title": "Privacy",
   "route": "/help/privacy",
   "summary": "You choose who sees what.",
   "purpose": "Keep your posts to the right people.",
   "who": "Everyone who uses the VELUNA apps.",
   "steps": [
    "Choose an audience when you post",
    "Block people who bother you"
   ],
   "flow": [
    "Blocked people cannot see you"
   ],
   "tips": [
    "Review your audience before posting"
   ],
   "related": [
    "help-centre"
   ],
   "tags": [
    "privacy",
    "audience",
    "block"
   ]
  },
  {
   "id": "report",
   "cat": "apps",
   "icon": "🚩",
   "title": "Reporting content",
   "route": "/help/report",
   "summary": "Tell us about harmful content.",
   "purpose": "Keeps the community safe.",
   "who": "Everyone who uses the VELUNA apps.",
   "steps": [
    "Open the menu of a post or profile",
    "Press Report",
    "Choose a reason and send"
   ],
   "flow": [
    "Moderators review every report"
   ],
   "tips": [
    "Reports are private"
   ],
   "related": [
    "help-centre"
   ],
   "tags": [
    "report",
    "abuse",
    "spam"
   ]
  },
  {
   "id": "rules",
   "cat": "apps",
   "icon": "📜",
   "title": "Platform rules",
   "route": "/help/rules",
   "summary": "The rules everyone accepts.",
   "purpose": "Everyone knows what is allowed.",
   "who": "Everyone who uses the VELUNA apps.",
   "steps": [
    "Read the points shown",
    "Tick the boxes",
    "Press Accept"
   ],
   "flow": [
    "The app asks again when the rules change"
   ],
   "tips": [
    "The full guidelines are on the web"
   ],
   "related": [
    "help-centre"
   ],
   "tags": [
    "rules",
    "terms",
    "guidelines"
   ]
  },
  {
   "id": "ai-marks",
   "cat": "apps",
   "icon": "🤖",
   "title": "AI-made content",
   "route": "/help/ai-marks",
   "summary": "Content made with AI carries a mark.",
   "purpose": "Tells real photos from made ones.",
   "who": "Everyone who uses the VELUNA apps.",
   "steps": [
    "Tick AI-made when you post such content"
   ],
   "flow": [
    "A badge shows on AI-made posts"
   ],
   "tips": [
    "Be honest about AI-made content"
   ],
   "related": [
    "help-centre"
   ],
   "tags": [
    "ai",
    "made",
    "badge",
    "label"
   ]
  },
  {
   "id": "ads",
   "cat": "apps",
   "icon": "📣",
   "title": "Ads for businesses",
   "route": "/help/ads",
   "summary": "Reach more people with a paid ad.",
   "purpose": "Grow a business on VELUNA.",
   "who": "Everyone who uses the VELUNA apps.",
   "steps": [
    "Open the Ads Manager",
    "Top up your ad wallet",
    "Boost a post"
   ],
   "flow": [
    "Ads show as sponsored posts"
   ],
   "tips": [
    "Set a daily budget"
   ],
   "related": [
    "help-centre"
   ],
   "tags": [
    "ads",
    "business",
    "boost",
    "wallet"
   ]
  },
  {
   "id": "offline",
   "cat": "apps",
   "icon": "📶",
   "title": "Using the app offline",
   "route": "/help/offline",
   "summary": "What works without the internet.",
   "purpose": "Know what to expect on a bad connection.",
   "who": "Everyone who uses the VELUNA apps.",
   "steps": [
    "Saved help topics still open",
    "Try again when you are back online"
   ],
   "flow": [
    "The app keeps the last lists it loaded"
   ],
   "tips": [
    "Check your connection when loading fails"
   ],
   "related": [
    "help-centre"
   ],
   "tags": [
    "offline",
    "internet",
    "connection"
   ]
  }
 ]
})help");
  // Every call returns a reference to the same array, which is set up on the first call; C++ makes
  // that set-up happen once even when threads arrive together, and it also works when another
  // static object's constructor calls this function. The reference stays valid until static
  // objects are destroyed at exit. Callers that copy the array share its data, and changing such a
  // copy detaches it, so the built-in text itself stays as compiled.
  return document;
}
