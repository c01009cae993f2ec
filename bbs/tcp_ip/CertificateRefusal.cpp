/*
 * Picks a translated reason for the refusal and sets it into one common sentence.
 */
#include "bbs/tcp_ip/CertificateRefusal.h"

#include "app/Translate.h"

namespace BBS {
namespace TCP_IP {

wxString certificateRefusalNotice(CertificateRefusal refusal) {
  wxString why;
  switch (refusal) {
    case CertificateRefusal::none:
      // Returns before the sentence is built, which would otherwise appear with empty brackets.
      return wxString();
    case CertificateRefusal::expired:
      why = tr("有効期限が切れています");
      break;
    case CertificateRefusal::otherHost:
      why = tr("別のホストの証明書です");
      break;
    case CertificateRefusal::unknownAuthority:
      why = tr("信頼できる認証局の署名がありません");
      break;
    case CertificateRefusal::other:
      why = tr("証明書を確かめられませんでした");
      break;
  }
  // A translation of this sentence must keep its single %s, which takes the reason.
  return wxString::Format(tr("サーバーの証明書を受け入れられないため、接続しませんでした（%s）。"),
                          why);
}

}  // namespace TCP_IP
}  // namespace BBS
