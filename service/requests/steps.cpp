// The steps of a module: GET_MODULE_STEPS, GET_STEP_SCRIPT, GET_STEP_XML,
// GET_STEP_IMAGE, GET_STEP_BGIMAGE, GET_STEP_ID, GET_STEP_ID_BY_NAME, ADD_STEP,
// UPDATE_STEP_SCRIPT, UPDATE_STEP_METHODZH, UPDATE_STEP_METHODEN,
// UPDATE_STEP_POSITION, UPDATE_OBJECT_STEP and DELETE_STEP.
// The clients URL-encode the pictures, the object text, the object XML and the
// script: they are stored decoded and sent encoded, as every reader decodes them.
#include <string>

#include "platform/base/url_codec.h"
#include "service/db/database.h"
#include "service/protocol/json_text.h"
#include "service/protocol/reply_cache.h"
#include "service/protocol/request_table.h"
#include "service/protocol/service_error.h"
#include "service/requests/families.h"
#include "service/requests/records.h"

namespace {

// The reply text of GET_MODULE_STEPS, read from the database.
CReplyCache::Text ReadModuleSteps(CConnection& db, int64_t module_id) {
  LoadModule(db, module_id);
  const std::string module_text = NumberText(module_id);
  CStatement q(db,
               "SELECT id, object_type, name, class, text, method_en, method_zh, params, bg_image, image, position "
               "FROM steps WHERE module_id = ? ORDER BY position, id");
  q.Bind(module_id);
  std::string out = kSuccessReplyHead;
  out += '[';
  bool first = true;
  while (q.Next()) {
    if (!first) out += ',';
    first = false;
    CJsonObjectWriter step(&out);
    step.Text("id", NumberText(q.Int(0)));
    step.Text("object_type", NumberText(q.Int(1)));
    step.Text("name", q.Text(2));
    step.Text("class", q.Text(3));
    step.Text("text", q.Text(4));
    step.Text("method_en", q.Text(5));
    step.Text("method_zh", q.Text(6));
    step.Text("params", q.Text(7));
    step.Text("bg_image", UrlEncode(q.Text(8)));
    step.Text("image", UrlEncode(q.Text(9)));
    step.Text("position", NumberText(q.Int(10)));
    step.Text("module_id", module_text);
    step.End();
  }
  out += "]}";
  return std::make_shared<const std::string>(std::move(out));
}

// The one large list of the protocol (a module may hold hundreds of steps, and every
// run and every opened module asks for it): written as reply text directly, and kept
// until a step or a module changes.
Json::Value GetModuleSteps(CRequestContext& ctx, const CRequestBody& body) {
  int64_t module_id = body.Id("module_id");
  auto read = [&] { return ReadModuleSteps(ctx.db, module_id); };
  ctx.reply_text = ctx.steps_cache ? ctx.steps_cache->FindOrRead(NumberText(module_id), read) : read();
  return Json::Value();
}

Json::Value GetStepScript(CRequestContext& ctx, const CRequestBody& body) {
  SStep step = LoadStep(ctx.db, body.Id("step_id"));
  Json::Value reply;
  reply["object"] = UrlEncode(step.object);
  reply["method_en"] = step.method_en;
  reply["method_zh"] = step.method_zh;
  reply["params"] = step.params;
  reply["name"] = step.name;
  return reply;
}

Json::Value GetStepXml(CRequestContext& ctx, const CRequestBody& body) {
  Json::Value reply;
  reply["xml"] = UrlEncode(LoadStep(ctx.db, body.Id("step_id")).xml);
  return reply;
}

Json::Value GetStepImage(CRequestContext& ctx, const CRequestBody& body) {
  Json::Value reply;
  reply["image"] = UrlEncode(LoadStep(ctx.db, body.Id("step_id")).image);
  return reply;
}

Json::Value GetStepBgImage(CRequestContext& ctx, const CRequestBody& body) {
  Json::Value reply;
  reply["bg_image"] = UrlEncode(LoadStep(ctx.db, body.Id("step_id")).bg_image);
  return reply;
}

// The first step of the module, in step order, whose test object has that name.
// A name that no step has is not an error: test objects that stand above a step's
// object (a page, a frame) ask as well, and get no id.
Json::Value StepIdByName(CConnection& db, int64_t module_id, const std::string& name) {
  LoadModule(db, module_id);
  CStatement q(db, "SELECT id FROM steps WHERE module_id = ? AND name = ? ORDER BY position, id LIMIT 1");
  Json::Value reply(Json::objectValue);
  if (q.Bind(module_id, name).Next()) reply["id"] = NumberText(q.Int(0));
  return reply;
}

Json::Value GetStepId(CRequestContext& ctx, const CRequestBody& body) {
  return StepIdByName(ctx.db, body.Id("module_id"), body.Decoded("object_name"));
}

Json::Value GetStepIdByName(CRequestContext& ctx, const CRequestBody& body) {
  return StepIdByName(ctx.db, body.Id("module_id"), body.Text("name"));
}

Json::Value AddStep(CRequestContext& ctx, const CRequestBody& body) {
  int64_t module_id = body.Id("module_id");
  if (LoadModule(ctx.db, module_id).type != kModuleType)
    throw CServiceError(SC_CONFLICT, "steps belong to modules, not to folders");
  CStatement(ctx.db,
             "INSERT INTO steps (module_id, position, object_type, name, class, text, method_en, method_zh, params, "
             "bg_image, image, object, xml) VALUES (?, (SELECT coalesce(max(position), -1) + 1 FROM steps WHERE "
             "module_id = ?), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .Bind(module_id, module_id, body.Int("object_type"), body.Text("name"), body.Text("class"), body.Text("text"),
            body.Text("method_en"), body.Text("method_zh"), body.Text("params"), body.Decoded("bg_image"),
            body.Decoded("image"), body.Decoded("object"), body.Decoded("xml"))
      .Run();
  Json::Value reply;
  reply["id"] = NumberText(ctx.db.LastInsertId());
  return reply;
}

// Sets one text column of a step; the column name is one of the fixed ones below.
void UpdateStepColumn(CConnection& db, int64_t id, const char* sql, const std::string& value) {
  LoadStep(db, id);
  CStatement(db, sql).Bind(value, id).Run();
}

Json::Value UpdateStepScript(CRequestContext& ctx, const CRequestBody& body) {
  UpdateStepColumn(ctx.db, body.Id("id"), "UPDATE steps SET object = ? WHERE id = ?", body.Decoded("script"));
  return EmptyReplyBody();
}

Json::Value UpdateStepMethodZh(CRequestContext& ctx, const CRequestBody& body) {
  UpdateStepColumn(ctx.db, body.Id("id"), "UPDATE steps SET method_zh = ? WHERE id = ?", body.Text("method_zh"));
  return EmptyReplyBody();
}

Json::Value UpdateStepMethodEn(CRequestContext& ctx, const CRequestBody& body) {
  UpdateStepColumn(ctx.db, body.Id("id"), "UPDATE steps SET method_en = ? WHERE id = ?", body.Text("method_en"));
  return EmptyReplyBody();
}

Json::Value UpdateStepPosition(CRequestContext& ctx, const CRequestBody& body) {
  int64_t id = body.Id("id");
  LoadStep(ctx.db, id);
  CStatement(ctx.db, "UPDATE steps SET position = ? WHERE id = ?").Bind(body.Int("position"), id).Run();
  return EmptyReplyBody();
}

// A repaired object description. A picture whose upload gave no reference keeps
// the picture the step had.
Json::Value UpdateObjectStep(CRequestContext& ctx, const CRequestBody& body) {
  SStep step = LoadStep(ctx.db, body.Id("step_id"));
  std::string image = body.Decoded("image");
  std::string bg_image = body.Decoded("bg_image");
  CStatement(ctx.db, "UPDATE steps SET xml = ?, object = ?, image = ?, bg_image = ? WHERE id = ?")
      .Bind(body.Decoded("xml"), body.Decoded("object"), image.empty() ? step.image : image,
            bg_image.empty() ? step.bg_image : bg_image, step.id)
      .Run();
  return EmptyReplyBody();
}

Json::Value DeleteStep(CRequestContext& ctx, const CRequestBody& body) {
  int64_t id = body.Id("id");
  LoadStep(ctx.db, id);
  CStatement(ctx.db, "DELETE FROM steps WHERE id = ?").Bind(id).Run();
  return EmptyReplyBody();
}

}  // namespace

void RegisterStepRequests(CRequestTable& table) {
  table.Add("GET_MODULE_STEPS", EAccess::Read, GetModuleSteps);
  table.Add("GET_STEP_SCRIPT", EAccess::Read, GetStepScript);
  table.Add("GET_STEP_XML", EAccess::Read, GetStepXml);
  table.Add("GET_STEP_IMAGE", EAccess::Read, GetStepImage);
  table.Add("GET_STEP_BGIMAGE", EAccess::Read, GetStepBgImage);
  table.Add("GET_STEP_ID", EAccess::Read, GetStepId);
  table.Add("GET_STEP_ID_BY_NAME", EAccess::Read, GetStepIdByName);
  table.Add("ADD_STEP", EAccess::Write, AddStep);
  table.Add("UPDATE_STEP_SCRIPT", EAccess::Write, UpdateStepScript);
  table.Add("UPDATE_STEP_METHODZH", EAccess::Write, UpdateStepMethodZh);
  table.Add("UPDATE_STEP_METHODEN", EAccess::Write, UpdateStepMethodEn);
  table.Add("UPDATE_STEP_POSITION", EAccess::Write, UpdateStepPosition);
  table.Add("UPDATE_OBJECT_STEP", EAccess::Write, UpdateObjectStep);
  table.Add("DELETE_STEP", EAccess::Write, DeleteStep);
}
