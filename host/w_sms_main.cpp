#include "w_sms_main.h"

#include "platform/text_messages.h"
#include "sql/transaction.h"
#include "window/registry.h"

namespace vt {
namespace {

void tip(const std::string& text) {
    MessageBox("提示", text, MsgIcon::Exclamation);
}

}  // namespace

std::vector<std::string> splitPhoneNumbers(std::string_view numbers) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= numbers.size()) {
        size_t end = numbers.find(';', start);
        if (end == std::string_view::npos) end = numbers.size();
        std::string_view part = numbers.substr(start, end - start);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        if (!part.empty()) out.emplace_back(part);
        start = end + 1;
    }
    return out;
}

w_sms_main::w_sms_main(std::string_view className, std::string_view title) {
    setClassName("w_sms_main");
    setClassName(className);
    setWindowType(WindowType::Popup);
    setTitle(title);
    resize(2200, 1500);
    setCenter(true);

    st_count = add<StaticText>("st_count", {60, 40, 2000, 72});
    mle_numbers = add<MultiLineEdit>("mle_numbers", {60, 130, 2060, 420});
    mle_numbers->setDisplayOnly(true);
    st_text = add<StaticText>("st_text", {60, 580, 2000, 72});
    st_text->setText("短信内容:");
    mle_text = add<MultiLineEdit>("mle_text", {60, 670, 2060, 480});
    cb_send = add<CommandButton>("cb_send", {1300, 1210, 380, 108});
    cb_send->setText("发送(&S)");
    cb_close = add<CommandButton>("cb_close", {1740, 1210, 380, 108});
    cb_close->setText("关闭(&C)");
    cb_close->setCancel(true);

    on("open", [this](Args&) {
        numbers_ = splitPhoneNumbers(globals().get("is_电话号码").toString());
        std::string list;
        for (const std::string& n : numbers_) list += n + "\n";
        mle_numbers->setText(list);
        st_count->setText("接收号码(共 " + globals().get("is_shoujicount").toString() + " 个):");
        mle_text->setFocus();
    });
    cb_send->on("clicked", [this](Args&) { wf_send(); });
    cb_close->on("clicked", [this](Args&) { Close(this); });
}

void w_sms_main::wf_send() {
    std::string text = mle_text->text();
    if (numbers_.empty()) {
        tip("没有接收短信的号码!");
        return;
    }
    if (text.empty()) {
        tip("请输入短信内容!");
        mle_text->setFocus();
        return;
    }
    TextMessage message;
    message.recipients = numbers_;
    message.text = text;
    message.time = String(Value(sqlca().serverNow()), "yyyy-mm-dd hh:mm:ss");
    message.operatorId = globals().get("gs_userid").toString();
    std::string error;
    if (queueTextMessage(message, error)) {
        MessageBox("提示", "短信已放入待发送队列!");
    } else {
        MessageBox("错误", "短信未能放入待发送队列!\n" + error, MsgIcon::StopSign);
    }
}

const std::vector<SmsWindowKind>& smsWindowKinds() {
    static const std::vector<SmsWindowKind> kinds = {
        {"w_sms_vazarad_main", "保险到期短信通知"},  {"w_sms_yingyunzheng_main", "营运证到期短信通知"},
        {"w_sms_nianshen_main", "年审到期短信通知"}, {"w_sms_erjiwei_main", "二级维护到期短信通知"},
        {"w_sms_guakao_main", "挂靠到期短信通知"},   {"w_sms_jiaofei_time_main", "还款到期短信通知"},
        {"w_sms_qianfei_main", "欠费短信通知"},      {"w_sms_anjiedaoqi_main", "按揭到期短信通知"},
        {"w_sms_guakaoall_main", "短信群发"},
    };
    return kinds;
}

void registerSmsWindows() {
    for (const SmsWindowKind& k : smsWindowKinds()) {
        classes().add(k.className, [k] { return std::make_unique<w_sms_main>(k.className, k.title); });
    }
}

}  // namespace vt
