#include "service/server.h"

#include <httplib.h>
#include <malloc.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "platform/base/request_signature.h"
#include "service/accounts/account_service.h"
#include "service/accounts/request_auth.h"
#include "service/endpoints.h"
#include "service/files/file_store.h"
#include "service/http/guarded_server.h"
#include "service/log.h"
#include "service/protocol/dispatcher.h"
#include "service/protocol/json_text.h"
#include "service/protocol/service_error.h"
#include "service/reports/html.h"
#include "service/reports/report_store.h"
#include "service/settings.h"
#include "service/usage/usage_events.h"

namespace {

const char* const kJson = "application/json; charset=utf-8";
const char* const kHtml = "text/html; charset=utf-8";
const char* const kServiceVersion = "1.0.0";

// Threads serving requests at most; requests beyond wait their turn.
constexpr size_t kMostThreads = 512;

// Ends a request whose body did not arrive whole or passed the limit: nothing of it
// is carried out, and its connection closes (the rest of the body is never read).
void RefuseBody(bool over_limit, httplib::Response& res) {
  CConnectionStream* connection = CurrentConnection();
  connection->Abandon();
  // The library refuses a declared length over the limit itself, with 413.
  over_limit = over_limit || connection->OverLimit() || res.status == 413;
  res.status = over_limit ? 413 : 400;
  res.set_content(over_limit ? "the request body is larger than the service takes" : "the request body is incomplete",
                  "text/plain; charset=utf-8");
}

// The whole body, counted while it is read; false (the reply set) when it did not
// arrive whole or passed the limit.
bool ReadWholeBody(const httplib::ContentReader& reader, size_t limit, httplib::Response& res, std::string* body) {
  bool over_limit = false;
  bool whole = reader([&](const char* data, size_t size) {
    over_limit = size > limit - body->size();
    if (!over_limit) body->append(data, size);
    return !over_limit;
  });
  if (!whole) RefuseBody(over_limit, res);
  return whole;
}

// The reply text is sent as it is kept, without a copy (large step lists pass here).
void SetBody(httplib::Response& res, CReplyCache::Text text, const char* content_type) {
  size_t size = text->size();
  res.set_content_provider(size, content_type, [text](size_t offset, size_t length, httplib::DataSink& sink) {
    return sink.write(text->data() + offset, length);
  });
}

std::string FlatError(int code, const std::string& msg) {
  Json::Value reply(Json::objectValue);
  reply["code"] = code;
  reply["msg"] = msg;
  return ToJson(reply);
}

// The listening socket as the library creates it, before it binds: address reuse
// only, so that a restart binds at once while connections of the last run linger
// in TIME_WAIT, yet a port that another process listens on stays refused (the
// library's default, port reuse, would let two services share one port).
void SetListenOptions(int fd, int* listening) {
  int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  *listening = fd;
}

// Streams a file as the reply body, so that large files never sit in memory whole.
void ServeFile(const std::string& path, const std::string& content_type, httplib::Response& res) {
  auto in = std::make_shared<std::ifstream>(path, std::ios::binary);
  in->seekg(0, std::ios::end);
  std::streamoff size = in->tellg();
  if (!*in || size < 0) {
    res.status = 500;
    return;
  }
  res.set_content_provider(static_cast<size_t>(size), content_type,
                           [in](size_t offset, size_t length, httplib::DataSink& sink) {
                             char buf[65536];
                             in->seekg(static_cast<std::streamoff>(offset));
                             size_t n = std::min(length, sizeof buf);
                             in->read(buf, static_cast<std::streamsize>(n));
                             std::streamsize got = in->gcount();
                             if (got <= 0) return false;
                             return sink.write(buf, static_cast<size_t>(got));
                           });
}

std::string IndexPage(const CServiceSettings& settings) {
  using namespace endpoints;
  const std::pair<const char*, const char*> settings_rows[] = {{"INTERF_URL", kInterf},
                                                               {"UPLOAD_URL", kUpload},
                                                               {"REPORT_URL", kReports},
                                                               {"START_REPORT_URL", kReportStart},
                                                               {"UPDATE_REPORT_URL", kReportUpdate},
                                                               {"STOP_REPORT_URL", kReportEnd},
                                                               {"VERIFY_CODE_URL", kVerifyCode},
                                                               {"EMAIL_VERIFY_CODE_URL", kEmailVerifyCode},
                                                               {"LOGIN_URL", kLogin},
                                                               {"NEW_PROJECT_URL", kNewProject},
                                                               {"GET_PROJECT_URL", kGetProject},
                                                               {"UPDATE_PROJECT_URL", kUpdateProject},
                                                               {"STATISTICS_URL", kStatistics},
                                                               {"CURRENT_VERSION", kVersion},
                                                               {"CHANGE_LOG", kChangeLog}};
  std::string base = HtmlEscape(settings.base_url);
  std::string out =
      "<!DOCTYPE html><html><head><meta charset=utf-8><title>Vantrel local service</title></head><body>"
      "<h1>Vantrel local service</h1><p>Addresses for the URL element of Config.xml:</p><table>";
  for (const auto& row : settings_rows)
    out += std::string("<tr><td>") + row.first + "</td><td>" + base + row.second + "</td></tr>";
  out += "</table><p><a href=\"" + base + kReports + "\">Test reports</a> &middot; <a href=\"" + base + kDemo +
         "/\">Demo web application</a></p></body></html>";
  return out;
}

// A report (its run list, its page) is large and rare: what it used goes back to the system
// at its end, from every thread's heap, rather than staying with the service.
void ReturnFreeMemory() { malloc_trim(0); }

}  // namespace

struct CServiceServer::SImpl {
  SImpl(CDatabase& db, CServiceSettings& settings, const std::string& client_key, SServerConfig config)
      : settings(settings),
        config(std::move(config)),
        dispatcher(db, settings),
        reports(db, settings),
        accounts(db, client_key),
        auth(client_key, settings),
        files(db, settings),
        db(db),
        server(Limits(settings.max_body, this->config), Caps(this->config)) {
    settings.client_key = client_key;
  }

  static SConnectionLimits Limits(size_t max_body, const SServerConfig& config) {
    SConnectionLimits limits;
    // Chunk framing may add to a body at the limit; it may not double it.
    limits.body_bytes = 2 * max_body + (64 << 10);
    limits.head_time = std::chrono::seconds(config.head_seconds);
    limits.body_time = std::chrono::seconds(config.body_seconds);
    return limits;
  }
  static SConnectionCaps Caps(const SServerConfig& config) {
    SConnectionCaps caps;
    caps.connections = config.max_connections;
    caps.per_peer = config.max_connections_per_peer;
    caps.threads_ready = static_cast<size_t>(config.threads);
    caps.threads_most = std::max(kMostThreads, caps.threads_ready);
    return caps;
  }
  void Routes();
  // The body of a request as text; false (the reply set) when it is refused, also when it
  // is not the body that was signed.
  bool Body(const httplib::Request& req, const httplib::ContentReader& reader, httplib::Response& res,
            std::string* body) {
    if (!ReadWholeBody(reader, settings.max_body, res, body)) return false;
    if (auth.BodyHolds(req, *body)) return true;
    CRequestAuth::Refuse(req, res, "its body is not the one that was signed");
    return false;
  }
  void HandleUpload(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader);

  CServiceSettings& settings;
  SServerConfig config;
  CRequestDispatcher dispatcher;
  CReportService reports;
  CAccountService accounts;
  CRequestAuth auth;
  CFileStore files;
  CDatabase& db;
  CGuardedServer server;
  int port = -1;
  int listen_fd = -1;
};

void CServiceServer::SImpl::HandleUpload(const httplib::Request& req, httplib::Response& res,
                                         const httplib::ContentReader& reader) {
  if (!req.is_multipart_form_data()) {
    std::string ignored;
    if (!Body(req, reader, res, &ignored)) return;
    res.set_content(FlatError(SC_BAD_REQUEST, "the upload is not a multipart form"), kJson);
    return;
  }
  std::unique_ptr<CFileStore::CUpload> upload;
  bool in_file = false;
  bool over_limit = false;
  size_t received = 0;
  CSha256 digest;  // of the file's bytes: what an upload's signature covers
  std::string error;
  try {
    bool whole = reader(
        [&](const httplib::MultipartFormData& part) {
          in_file = part.name == "upfile" && !upload;
          if (in_file) upload = files.Begin(part.filename);
          return true;
        },
        [&](const char* data, size_t size) {
          received += size;
          over_limit = received > settings.max_body;
          if (over_limit) return false;
          if (in_file) digest.Update(data, size);
          if (in_file && !upload->Write(data, size)) {
            error = "the uploaded file could not be written";
            return false;
          }
          return true;
        });
    // A file cut short is dropped with its upload; nothing is stored.
    if (!whole && error.empty()) return RefuseBody(over_limit, res);
    if (error.empty() && !upload) error = "the upload holds no field upfile";
    if (error.empty() && !auth.DigestHolds(req, digest.HexDigest()))
      return CRequestAuth::Refuse(req, res, "its file is not the one that was signed");
    if (error.empty()) {
      Json::Value reply(Json::objectValue);
      reply["code"] = SC_OK;
      reply["file"] = upload->Finish();
      res.set_content(ToJson(reply), kJson);
      return;
    }
    if (!whole) CurrentConnection()->Abandon();
  } catch (const CServiceError& e) {
    error = e.what();
    CurrentConnection()->Abandon();  // the rest of the body may be unread
  }
  LogWarn("upload refused: " + error);
  res.set_content(FlatError(SC_BAD_REQUEST, error), kJson);
}

void CServiceServer::SImpl::Routes() {
  using namespace endpoints;
  using httplib::ContentReader;
  using httplib::Request;
  using httplib::Response;

  server.Post(kInterf, [this](const Request& req, Response& res, const ContentReader& reader) {
    std::string body;
    if (Body(req, reader, res, &body)) SetBody(res, dispatcher.Handle(body), kJson);
  });
  server.Post(kUpload, [this](const Request& req, Response& res, const ContentReader& reader) {
    HandleUpload(req, res, reader);
  });
  server.Get(R"(/files/([A-Za-z0-9._-]+))", [this](const Request& req, Response& res) {
    std::string path;
    if (!files.Find(req.matches[1], &path)) {
      res.status = 404;
      res.set_content("no such file", "text/plain");
      return;
    }
    res.set_header("X-Content-Type-Options", "nosniff");
    ServeFile(path, CFileStore::ContentType(path), res);
  });

  const std::pair<const char*, std::string (CReportService::*)(const std::string&)> report_calls[] = {
      {kReportStart, &CReportService::Start},
      {kReportUpdate, &CReportService::Update},
      {kReportEnd, &CReportService::End}};
  for (const auto& call : report_calls) {
    auto method = call.second;
    server.Post(call.first, [this, method](const Request& req, Response& res, const ContentReader& reader) {
      {
        std::string body;
        if (Body(req, reader, res, &body)) res.set_content((reports.*method)(body), kJson);
      }
      ReturnFreeMemory();
    });
  }
  server.Get(R"(/report/?)", [this](const Request&, Response& res) { res.set_content(reports.RenderIndex(), kHtml); });
  server.Get(R"(/report/(\d{1,18}))", [this](const Request& req, Response& res) {
    const int64_t id = std::stoll(req.matches[1]);
    if (!reports.Exists(id)) {
      res.status = 404;
      res.set_content("no such report", "text/plain");
      return;
    }
    // Written as it is read; a page cut short ends its connection unfinished.
    const bool json = req.get_param_value("format") == "json";
    res.set_chunked_content_provider(json ? kJson : kHtml, [this, id, json](size_t, httplib::DataSink& sink) {
      auto write = [&sink](const std::string& piece) { return sink.write(piece.data(), piece.size()); };
      bool whole = json ? reports.RenderJson(id, write) : reports.RenderPage(id, write);
      ReturnFreeMemory();
      if (whole) sink.done();
      return whole;
    });
  });

  const std::pair<const char*, EAccountRequest> account_calls[] = {{kVerifyCode, EAccountRequest::SendMobileCode},
                                                                   {kEmailVerifyCode, EAccountRequest::SendMailCode},
                                                                   {kLogin, EAccountRequest::Login},
                                                                   {kNewProject, EAccountRequest::NewProject},
                                                                   {kGetProject, EAccountRequest::GetProject},
                                                                   {kUpdateProject, EAccountRequest::UpdateProject}};
  for (const auto& call : account_calls) {
    EAccountRequest kind = call.second;
    server.Post(call.first, [this, kind](const Request& req, Response& res, const ContentReader& reader) {
      std::string body;
      if (Body(req, reader, res, &body)) res.set_content(accounts.Handle(kind, body), kJson);
    });
  }

  server.Post(kStatistics, [this](const Request& req, Response& res, const ContentReader& reader) {
    std::string body;
    if (Body(req, reader, res, &body)) res.set_content(RecordUsageEvent(db, body), kJson);
  });
  server.Get(kVersion, [](const Request&, Response& res) {
    Json::Value reply(Json::objectValue);
    reply["code"] = 0;
    reply["version"] = kServiceVersion;
    res.set_content(ToJson(reply), kJson);
  });
  server.Get(kChangeLog, [](const Request&, Response& res) {
    res.set_content(std::string("Vantrel local service ") + kServiceVersion + "\n", "text/plain; charset=utf-8");
  });
  server.Get("/", [this](const Request&, Response& res) { res.set_content(IndexPage(settings), kHtml); });
  if (!config.demo_dir.empty() && !server.set_mount_point(kDemo, config.demo_dir))
    LogWarn("the demo site folder " + config.demo_dir + " does not exist");

  // Replies are not compressed: on loopback compressing costs more than it saves (the
  // library would answer a client that accepts brotli at its slowest quality).
  server.set_pre_routing_handler([this](const Request& req, Response& res) {
    // The head has been read; the body's limits hold from here.
    CurrentConnection()->BeginBody();
    std::string refusal = auth.Admit(req);
    if (!refusal.empty()) {
      CurrentConnection()->Abandon();  // its body, if any, is never read
      CRequestAuth::Refuse(req, res, refusal);
      return httplib::Server::HandlerResponse::Handled;
    }
    // The library hands the request it owns as const; dropping the header is safe.
    const_cast<Request&>(req).headers.erase("Accept-Encoding");
    return httplib::Server::HandlerResponse::Unhandled;
  });

  // A report page opened with the token in its address keeps it for the pictures it
  // links to; the address is not passed on to pages it links to.
  server.set_post_routing_handler([this](const Request& req, Response& res) {
    if (CRequestAuth::TokenInAddress(req) && res.status == 200) {
      res.set_header("Set-Cookie", auth.ReportCookie(req));
      res.set_header("Referrer-Policy", "no-referrer");
    }
  });

  // The library answers a body it gave up on with 400 where the limit stopped it.
  server.set_error_handler(httplib::Server::HandlerWithResponse([](const Request&, Response& res) {
    if (CurrentConnection()->OverLimit()) res.status = 413;
    return httplib::Server::HandlerResponse::Unhandled;
  }));

  server.set_exception_handler([](const Request& req, Response& res, std::exception_ptr ep) {
    std::string what = "unknown error";
    try {
      std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    LogError("request " + req.path + " failed: " + what);
    res.status = 500;
    res.set_content(FlatError(SC_INTERNAL, what), kJson);
  });
}

void TuneAllocatorForLargeReplies() {
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

CServiceServer::CServiceServer(CDatabase& db, CServiceSettings& settings, const std::string& client_key,
                               SServerConfig config)
    : impl_(new SImpl(db, settings, client_key, std::move(config))) {
  impl_->server.set_payload_max_length(settings.max_body);
  impl_->server.set_keep_alive_max_count(1000);
  impl_->server.set_tcp_nodelay(true);
  impl_->server.set_socket_options([impl = impl_.get()](socket_t fd) { SetListenOptions(fd, &impl->listen_fd); });
  impl_->Routes();
}

CServiceServer::~CServiceServer() { Stop(); }

int CServiceServer::Bind() {
  SServerConfig& config = impl_->config;
  if (config.port == 0) {
    impl_->port = impl_->server.bind_to_any_port(config.bind_address);
  } else {
    impl_->port = impl_->server.bind_to_port(config.bind_address, config.port) ? config.port : -1;
  }
  if (impl_->port <= 0) return -1;
  impl_->auth.SetPort(impl_->port);
  // The library listens with a backlog of five connections; clients that connect
  // anew for every request overflow that under load.
  listen(impl_->listen_fd, SOMAXCONN);
  if (impl_->settings.base_url.empty()) {
    std::string host =
        config.bind_address == "0.0.0.0" || config.bind_address.empty() ? "127.0.0.1" : config.bind_address;
    impl_->settings.base_url = "http://" + host + ":" + std::to_string(impl_->port);
  }
  return impl_->port;
}

bool CServiceServer::Serve() { return impl_->server.listen_after_bind(); }

bool CServiceServer::IsRunning() const { return impl_->server.is_running(); }

void CServiceServer::Stop() {
  if (impl_->server.is_running()) impl_->server.Stop();
}
