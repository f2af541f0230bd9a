#include "Vostrel/services/plugincategory.h"

#include "Vostrel/services/composioapp.h"

#include <span>

namespace Vostrel {

namespace {

struct Entry
{
    const char *name;
    const char *slug;
    const char *detail;
};

using Entries = std::span<const Entry>;

Entries entries(PluginCategory category)
{
    switch (category) {
    case PluginCategory::featured: {
        static constexpr Entry list[] = {
            {"Gmail", "gmail", "Read and manage email"},
            {"Google Calendar", "googlecalendar", "Manage Google Calendar events"},
            {"Google Drive", "googledrive", "Drive files, Docs and Slides"},
            {"Slack", "slack", "Read and send Slack messages"},
            {"Notion", "notion", "Notion docs and databases"},
            {"GitHub", "github", "Issues, pull requests and repos"},
        };
        return list;
    }
    case PluginCategory::productivity: {
        static constexpr Entry list[] = {
            {"Google Docs", "googledocs", "Write and edit documents"},
            {"Google Sheets", "googlesheets", "Read and edit spreadsheets"},
            {"Google Slides", "googleslides", "Build and edit presentations"},
            {"Excel", "excel", "Workbooks and spreadsheets"},
            {"Craft", "craft_mcp", "Documents and daily notes"},
            {"Google Tasks", "googletasks", "Lists and tasks"},
            {"Microsoft To Do", "microsoft_todo", "Lists and tasks"},
            {"Todoist", "todoist", "Projects and tasks"},
            {"Calendly", "calendly", "Scheduling links and bookings"},
            {"Cal.com", "cal", "Bookings and availability"},
            {"Google Maps", "google_maps", "Places, routes and directions"},
            {"Typeform", "typeform", "Forms and responses"},
            {"TickTick", "ticktick", "Lists and tasks"},
            {"Motion", "motion", "Tasks and auto-scheduling"},
            {"Clockify", "clockify", "Time entries and projects"},
            {"Harvest", "harvest", "Time tracking and invoices"},
            {"Granola", "granola_mcp", "Meeting notes and transcripts"},
            {"Fireflies", "fireflies", "Meeting transcripts"},
            {"Fathom", "fathom", "Meeting recordings and summaries"},
            {"Eventbrite", "eventbrite", "Events and attendees"},
        };
        return list;
    }
    case PluginCategory::projectManagement: {
        static constexpr Entry list[] = {
            {"Linear", "linear", "Track issues and projects"},
            {"Asana", "asana", "Projects, tasks and teams"},
            {"Trello", "trello", "Boards, lists and cards"},
            {"Jira", "jira", "Issues, sprints and boards"},
            {"monday.com", "monday", "Boards and work items"},
            {"ClickUp", "clickup", "Spaces, lists and tasks"},
            {"Basecamp", "basecamp", "Projects, to-dos and messages"},
            {"Wrike", "wrike", "Projects and work items"},
            {"Confluence", "confluence", "Spaces and pages"},
            {"Airtable", "airtable", "Bases, tables and records"},
            {"Coda", "coda", "Docs, tables and formulas"},
            {"Shortcut", "shortcut", "Stories, epics and iterations"},
            {"Productboard", "productboard", "Features and product feedback"},
        };
        return list;
    }
    case PluginCategory::files: {
        static constexpr Entry list[] = {
            {"OneDrive", "one_drive", "Files and folders"},
            {"SharePoint", "share_point", "Sites, lists and documents"},
            {"Dropbox", "dropbox", "Files, folders and sharing"},
            {"Box", "box", "Files and folders"},
            {"Google Photos", "googlephotos", "Photos and albums"},
            {"iLovePDF", "i_love_pdf", "Convert, merge and split PDFs"},
        };
        return list;
    }
    case PluginCategory::communication: {
        static constexpr Entry list[] = {
            {"Outlook", "outlook", "Mail, calendar and contacts"},
            {"Microsoft Teams", "microsoft_teams", "Chats, channels and meetings"},
            {"Google Meet", "googlemeet", "Meetings and recordings"},
            {"Zoom", "zoom", "Meetings and recordings"},
            {"Discord", "discord", "Servers, channels and messages"},
            {"Telegram", "telegram", "Chats and messages"},
            {"WhatsApp", "whatsapp", "Send and read messages"},
            {"Webex", "webex", "Meetings and messaging"},
            {"Dialpad", "dialpad", "Calls, texts and contacts"},
        };
        return list;
    }
    case PluginCategory::development: {
        static constexpr Entry list[] = {
            {"GitLab", "gitlab", "Issues, merge requests and repos"},
            {"Bitbucket", "bitbucket", "Repositories and pull requests"},
            {"Vercel", "vercel", "Deployments and projects"},
            {"Supabase", "supabase", "Databases, auth and storage"},
            {"Sentry", "sentry", "Errors and performance issues"},
            {"Datadog", "datadog", "Metrics, logs and monitors"},
            {"Cloudflare", "cloudflare", "DNS, workers and zones"},
            {"Neon", "neon", "Serverless Postgres"},
            {"Render", "render", "Services and deploys"},
            {"PagerDuty", "pagerduty", "Incidents and on-call"},
            {"CircleCI", "circleci", "Pipelines and builds"},
            {"Contentful", "contentful", "Content models and entries"},
            {"LaunchDarkly", "launch_darkly", "Feature flags"},
        };
        return list;
    }
    case PluginCategory::design: {
        static constexpr Entry list[] = {
            {"Figma", "figma", "Files, frames and comments"},
            {"Canva", "canva", "Designs and brand assets"},
            {"Miro", "miro", "Boards and sticky notes"},
            {"Webflow", "webflow", "Sites and CMS collections"},
            {"Mural", "mural", "Murals and workshops"},
            {"Zeplin", "zeplin", "Designs, components and styleguides"},
        };
        return list;
    }
    case PluginCategory::sales: {
        static constexpr Entry list[] = {
            {"HubSpot", "hubspot", "Contacts, deals and companies"},
            {"Salesforce", "salesforce", "Leads, accounts and opportunities"},
            {"Pipedrive", "pipedrive", "Deals and pipelines"},
            {"Attio", "attio", "Records, lists and notes"},
            {"Close", "close", "Leads, calls and emails"},
            {"Zoho CRM", "zoho", "Leads, contacts and deals"},
            {"Apollo", "apollo", "Prospects and sequences"},
            {"Gong", "gong", "Calls and deal insights"},
            {"PandaDoc", "pandadoc", "Documents and e-signatures"},
            {"Instantly", "instantly", "Cold email campaigns"},
            {"lemlist", "lemlist", "Outreach campaigns"},
            {"Hunter", "hunter", "Find and verify emails"},
        };
        return list;
    }
    case PluginCategory::marketing: {
        static constexpr Entry list[] = {
            {"Twitter", "twitter", "Posts and timelines"},
            {"LinkedIn", "linkedin", "Posts and profiles"},
            {"Instagram", "instagram", "Posts, media and insights"},
            {"Facebook", "facebook", "Pages, posts and insights"},
            {"Reddit", "reddit", "Posts, comments and subreddits"},
            {"Pinterest", "pinterest", "Pins and boards"},
            {"Mailchimp", "mailchimp", "Audiences and campaigns"},
            {"Klaviyo", "klaviyo", "Email and SMS campaigns"},
            {"Brevo", "brevo", "Contacts and email campaigns"},
            {"Kit", "kit", "Subscribers and broadcasts"},
            {"Google Ads", "googleads", "Campaigns and ad performance"},
            {"Semrush", "semrush", "Keywords and site audits"},
            {"Ahrefs", "ahrefs", "Backlinks and keywords"},
            {"Search Console", "google_search_console", "Search traffic and indexing"},
            {"SendGrid", "sendgrid", "Transactional email"},
            {"MailerLite", "mailerlite", "Subscribers and campaigns"},
            {"beehiiv", "beehiiv", "Newsletters and subscribers"},
        };
        return list;
    }
    case PluginCategory::finance: {
        static constexpr Entry list[] = {
            {"Stripe", "stripe", "Payments, customers and invoices"},
            {"QuickBooks", "quickbooks", "Invoices, bills and accounts"},
            {"Square", "square", "Payments, orders and catalog"},
            {"Gumroad", "gumroad", "Products and sales"},
            {"FreshBooks", "freshbooks", "Invoices, expenses and clients"},
            {"YNAB", "ynab", "Budgets and transactions"},
            {"Lemon Squeezy", "lemon_squeezy", "Stores, orders and subscriptions"},
        };
        return list;
    }
    case PluginCategory::analytics: {
        static constexpr Entry list[] = {
            {"Google Analytics", "google_analytics", "Traffic and audience reports"},
            {"Mixpanel", "mixpanel", "Events and funnels"},
            {"PostHog", "posthog", "Product analytics and flags"},
            {"Amplitude", "amplitude", "Events and user cohorts"},
            {"Segment", "segment", "Sources, events and destinations"},
            {"BigQuery", "googlebigquery", "Datasets and SQL queries"},
            {"Metabase", "metabase", "Questions and dashboards"},
        };
        return list;
    }
    case PluginCategory::research: {
        static constexpr Entry list[] = {
            {"Perplexity", "perplexityai", "Answers with sources"},
            {"Exa", "exa", "Search the web by meaning"},
            {"Firecrawl", "firecrawl", "Crawl and scrape websites"},
            {"ElevenLabs", "elevenlabs", "Voices and speech"},
            {"Tavily", "tavily", "Web search for agents"},
            {"SerpApi", "serpapi", "Search engine results"},
        };
        return list;
    }
    case PluginCategory::support: {
        static constexpr Entry list[] = {
            {"Zendesk", "zendesk", "Tickets and customers"},
            {"Intercom", "intercom", "Conversations and contacts"},
            {"Freshdesk", "freshdesk", "Tickets and agents"},
            {"Gorgias", "gorgias", "Tickets and customers"},
        };
        return list;
    }
    case PluginCategory::media: {
        static constexpr Entry list[] = {
            {"YouTube", "youtube", "Videos, channels and playlists"},
            {"Spotify", "spotify", "Playlists and playback"},
        };
        return list;
    }
    }
    return {};
}

} // namespace

QString title(PluginCategory category)
{
    switch (category) {
    case PluginCategory::featured: return QStringLiteral("Featured");
    case PluginCategory::productivity: return QStringLiteral("Productivity");
    case PluginCategory::projectManagement: return QStringLiteral("Project Management");
    case PluginCategory::files: return QStringLiteral("Files & Storage");
    case PluginCategory::communication: return QStringLiteral("Communication");
    case PluginCategory::development: return QStringLiteral("Development");
    case PluginCategory::design: return QStringLiteral("Design");
    case PluginCategory::sales: return QStringLiteral("Sales & CRM");
    case PluginCategory::marketing: return QStringLiteral("Marketing & Social");
    case PluginCategory::finance: return QStringLiteral("Finance & Commerce");
    case PluginCategory::analytics: return QStringLiteral("Analytics & Data");
    case PluginCategory::research: return QStringLiteral("Research & AI");
    case PluginCategory::support: return QStringLiteral("Customer Support");
    case PluginCategory::media: return QStringLiteral("Media");
    }
    return {};
}

std::vector<std::unique_ptr<ComposioApp>> apps(PluginCategory category)
{
    std::vector<std::unique_ptr<ComposioApp>> out;
    for (const Entry &entry : entries(category))
        out.push_back(std::make_unique<ComposioApp>(QString::fromUtf8(entry.slug), QString::fromUtf8(entry.name),
                                                    QString::fromUtf8(entry.detail), category));
    return out;
}

std::vector<std::unique_ptr<ComposioApp>> allComposioApps()
{
    std::vector<std::unique_ptr<ComposioApp>> out;
    for (PluginCategory category : allPluginCategories) {
        auto part = apps(category);
        for (auto &app : part)
            out.push_back(std::move(app));
    }
    return out;
}

} // namespace Vostrel
