#include "client/web/lumbrel/addstep/addframes.h"

#include "client/common/log/log.h"
#include "client/web/lumbrel/addstep/closepage.h"
#include "client/web/lumbrel/addstep/elementpages.h"
#include "client/web/lumbrel/addstep/timekeypages.h"

CAddOperationFrame::CAddOperationFrame(wxWindow* owner) : CStepFrame(IDD_ADD_OPERATION, 1007, L"选择操作类型", owner) {
  AddPage(1009, L"对象点击", L"正在添加步骤：\"对象点击\"", new COperationClickPage(StepPageKind::kClick));
  AddPage(1010, L"编辑框输入", L"正在添加步骤：\"编辑框输入\"", new COperationSetPage);
  AddPage(1011, L"文本输出", L"正在添加步骤：\"文本输出\"", new COperationOutputPage);
  AddPage(1008, L"时间等待", L"正在添加步骤：\"时间等待\"", new COperationTime);
  AddPage(1025, L"键盘按键", L"正在添加步骤：\"键盘按键\"", new COperationKeyPage);
  AddPage(1024, L"页面关闭", L"正在添加步骤：\"页面关闭\"", new COperationClosePage, true);
  AddPage(1028, L"移动鼠标至对象上", L"正在添加步骤：\"移动鼠标至对象上\"",
          new COperationClickPage(StepPageKind::kMoveMouse));
}

BOOL CAddOperationFrame::OnInitDialog() {
  VL_LOG_ENTER();
  return CStepFrame::OnInitDialog();
}

CAddCheckFrameDlg::CAddCheckFrameDlg(wxWindow* owner) : CStepFrame(IDD_ADD_CHECKPOINT, 1015, L"选择检查点类型", owner) {
  AddPage(1016, L"检查对象是否存在", L"正在添加检查点：\"检查对象是否存在\"", new CAddCheckExistDlg);
  AddPage(1017, L"检查对象文本是否等于期望值", L"正在添加检查点：\"检查对象文本是否等于期望值\"",
          new CAddCheckValueDlg);
}
