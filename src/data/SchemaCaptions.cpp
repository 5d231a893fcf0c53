/*
 * Maps stored table and column names to Korean display captions using three static hashes built on
 * first use. A table name is looked up directly. A column is looked up first as "table.column" in
 * the per-table hash, then by its bare name in the shared hash, and otherwise comes back
 * unchanged. hasColumnCaption makes the same two lookups without the fallback. Keys match exactly,
 * including case.
 */
#include "data/SchemaCaptions.h"

#include <QHash>

namespace SchemaCaptions {

namespace {

using Captions = QHash<QString, QString>;

// Built once, on the first call, then returned by reference for the rest of the run; C++
// initialises the static only once even when first calls race.
const Captions& tables()
{
    // Holds an entry for each of the sixteen tables SchemaModel describes, keyed exactly as it
    // names them, so table() falls back to the bare name only for names outside that model.
    static const Captions captions{{QStringLiteral("t_my_office"), QStringLiteral("기관 정보")},
                                   {QStringLiteral("t_employee"), QStringLiteral("사원")},
                                   {QStringLiteral("t_login_hist"), QStringLiteral("로그인 기록")},
                                   {QStringLiteral("t_busi_code"), QStringLiteral("사업")},
                                   {QStringLiteral("t_budg_code"), QStringLiteral("예산과목")},
                                   {QStringLiteral("t_acc_code"), QStringLiteral("계정코드")},
                                   {QStringLiteral("t_budg_mst"), QStringLiteral("예산서")},
                                   {QStringLiteral("t_budg_dtl"), QStringLiteral("예산 줄")},
                                   {QStringLiteral("t_budg_calc"), QStringLiteral("산출내역")},
                                   {QStringLiteral("t_acc_mst"), QStringLiteral("결의서")},
                                   {QStringLiteral("t_acc_dtl"), QStringLiteral("결의서 줄")},
                                   {QStringLiteral("t_company"), QStringLiteral("거래처")},
                                   {QStringLiteral("t_month_close"), QStringLiteral("월 마감")},
                                   {QStringLiteral("t_budg_ver"), QStringLiteral("예산 차수")},
                                   {QStringLiteral("t_budg_trans"), QStringLiteral("예산 전용")},
                                   {QStringLiteral("t_audit_trail"), QStringLiteral("변경 이력")}};
    return captions;
}

// A column's name wherever it appears...
const Captions& common()
{
    // Keys carry no table prefix, so one caption serves the column in every table that has it,
    // e.g. "remarks" reads "비고" everywhere unless perTable says otherwise.
    static const Captions captions{
        {QStringLiteral("my_id"), QStringLiteral("일련번호")},
        {QStringLiteral("gb_comp_no"), QStringLiteral("기관")},
        {QStringLiteral("busi_cd"), QStringLiteral("사업")},
        {QStringLiteral("busi_nm"), QStringLiteral("사업명")},
        {QStringLiteral("clss_cd"), QStringLiteral("구분")},
        {QStringLiteral("lvl_cd"), QStringLiteral("단계")},
        {QStringLiteral("chld_cd"), QStringLiteral("과목")},
        {QStringLiteral("prts_cd"), QStringLiteral("상위 과목")},
        {QStringLiteral("gov_cd"), QStringLiteral("과목코드")},
        {QStringLiteral("budg_nm"), QStringLiteral("과목명")},
        {QStringLiteral("acc_cd"), QStringLiteral("계정코드")},
        {QStringLiteral("acc_nm"), QStringLiteral("계정명")},
        {QStringLiteral("acc_no"), QStringLiteral("결의번호")},
        {QStringLiteral("seq_no"), QStringLiteral("순번")},
        {QStringLiteral("summary"), QStringLiteral("적요")},
        {QStringLiteral("in_mon"), QStringLiteral("금액")},
        {QStringLiteral("pri_mon"), QStringLiteral("예산액")},
        {QStringLiteral("in_date"), QStringLiteral("결의일자")},
        {QStringLiteral("appr_date"), QStringLiteral("결재일자")},
        {QStringLiteral("cash_date"), QStringLiteral("출납일자")},
        {QStringLiteral("incm_date"), QStringLiteral("원장일자")},
        {QStringLiteral("emp_no"), QStringLiteral("사원번호")},
        {QStringLiteral("emp_nm"), QStringLiteral("성명")},
        {QStringLiteral("emp_id"), QStringLiteral("사용자 ID")},
        {QStringLiteral("emp_pw"), QStringLiteral("비밀번호")},
        {QStringLiteral("prn_yn"), QStringLiteral("인쇄")},
        {QStringLiteral("comp_no"), QStringLiteral("거래처코드")},
        {QStringLiteral("comp_nm"), QStringLiteral("거래처명")},
        {QStringLiteral("calc_no"), QStringLiteral("산식 순번")},
        {QStringLiteral("calc_text"), QStringLiteral("산식")},
        {QStringLiteral("unit_mon"), QStringLiteral("단가")},
        {QStringLiteral("qty"), QStringLiteral("수량")},
        {QStringLiteral("sort_no"), QStringLiteral("순서")},
        {QStringLiteral("use_yn"), QStringLiteral("사용")},
        {QStringLiteral("remarks"), QStringLiteral("비고")},
        {QStringLiteral("reg_date"), QStringLiteral("등록일")},
        {QStringLiteral("upd_date"), QStringLiteral("수정일")},
        {QStringLiteral("ceo_nm"), QStringLiteral("대표자")},
        {QStringLiteral("busi_no"), QStringLiteral("사업자등록번호")},
        {QStringLiteral("per_no"), QStringLiteral("주민(법인)등록번호")},
        {QStringLiteral("manager"), QStringLiteral("담당자")},
        {QStringLiteral("phone_no"), QStringLiteral("전화번호")},
        {QStringLiteral("mp_no"), QStringLiteral("휴대전화")},
        {QStringLiteral("fax_no"), QStringLiteral("팩스")},
        {QStringLiteral("type_nm"), QStringLiteral("업태")},
        {QStringLiteral("item_nm"), QStringLiteral("종목")},
        {QStringLiteral("email"), QStringLiteral("전자우편")},
        {QStringLiteral("zip_no"), QStringLiteral("우편번호")},
        {QStringLiteral("addr1"), QStringLiteral("주소")},
        {QStringLiteral("addr2"), QStringLiteral("상세 주소")},
        {QStringLiteral("send_yn"), QStringLiteral("전송")},
        {QStringLiteral("sec_cd"), QStringLiteral("분류")},
        {QStringLiteral("pay_day"), QStringLiteral("지급일")},
        {QStringLiteral("emp_cnt"), QStringLiteral("직원 수")},
        {QStringLiteral("bank_nm"), QStringLiteral("은행")},
        {QStringLiteral("account_no"), QStringLiteral("계좌번호")},
        {QStringLiteral("account_nm"), QStringLiteral("예금주")},
        {QStringLiteral("hometax_id"), QStringLiteral("홈택스 ID")},
        {QStringLiteral("tax_office_cd"), QStringLiteral("세무서코드")},
        {QStringLiteral("bank_cms_cd"), QStringLiteral("CMS 코드")},
        {QStringLiteral("acc_year"), QStringLiteral("회계연도")},
        {QStringLiteral("user_id"), QStringLiteral("최근 사용자 ID")},
        {QStringLiteral("appr_line"), QStringLiteral("결재란")},
        {QStringLiteral("zr_comp_cd"), QStringLiteral("급여 회사코드")},
        {QStringLiteral("zr_conn_cd"), QStringLiteral("급여 연결코드")},
        {QStringLiteral("admin_cd"), QStringLiteral("권한")},
        {QStringLiteral("dept_cd"), QStringLiteral("부서")},
        {QStringLiteral("ent_date"), QStringLiteral("입사일")},
        {QStringLiteral("ret_date"), QStringLiteral("퇴사일")},
        {QStringLiteral("login_id"), QStringLiteral("로그인 ID")},
        {QStringLiteral("succ_yn"), QStringLiteral("성공")},
        {QStringLiteral("input_time"), QStringLiteral("일시")},
        {QStringLiteral("close_ym"), QStringLiteral("마감월")},
        {QStringLiteral("close_yn"), QStringLiteral("마감")},
        {QStringLiteral("close_emp_id"), QStringLiteral("마감한 사용자 ID")},
        {QStringLiteral("close_emp_nm"), QStringLiteral("마감한 사람")},
        {QStringLiteral("close_time"), QStringLiteral("마감 일시")},
        {QStringLiteral("open_emp_id"), QStringLiteral("해제한 사용자 ID")},
        {QStringLiteral("open_emp_nm"), QStringLiteral("해제한 사람")},
        {QStringLiteral("open_time"), QStringLiteral("해제 일시")},
        {QStringLiteral("open_reason"), QStringLiteral("해제 사유")},
        {QStringLiteral("audit_time"), QStringLiteral("일시")},
        {QStringLiteral("table_nm"), QStringLiteral("대상")},
        {QStringLiteral("row_key"), QStringLiteral("행")},
        {QStringLiteral("doc_no"), QStringLiteral("문서번호")},
        {QStringLiteral("action_cd"), QStringLiteral("구분")},
        {QStringLiteral("old_values"), QStringLiteral("이전 값")},
        {QStringLiteral("new_values"), QStringLiteral("이후 값")}};
    // Captions need not be distinct: input_time and audit_time both read "일시", and clss_cd and
    // action_cd both read "구분", so a caption alone cannot name the stored column.
    return captions;
}

// ...unless a table means something else by it ("table.column").
const Captions& perTable()
{
    // Keys join table and column with a dot, the same key that hasColumnCaption and column build,
    // and an entry here wins over common(). For example, t_employee.per_no reads "주민등록번호", while
    // per_no in t_company falls through to "주민(법인)등록번호".
    static const Captions captions{
        {QStringLiteral("t_my_office.comp_nm"), QStringLiteral("기관명")},
        {QStringLiteral("t_my_office.busi_cd"), QStringLiteral("기본 사업")},
        {QStringLiteral("t_my_office.backup_time"), QStringLiteral("마지막 백업 일시")},
        {QStringLiteral("t_my_office.backup_file"), QStringLiteral("마지막 백업 파일")},
        {QStringLiteral("t_employee.seq_no"), QStringLiteral("순번")},
        {QStringLiteral("t_employee.per_no"), QStringLiteral("주민등록번호")},
        {QStringLiteral("t_employee.busi_cd"), QStringLiteral("담당 사업")},
        {QStringLiteral("t_budg_mst.acc_no"), QStringLiteral("예산번호")},
        {QStringLiteral("t_budg_mst.in_date"), QStringLiteral("입력일")},
        {QStringLiteral("t_budg_mst.emp_no"), QStringLiteral("작성자 사원번호")},
        {QStringLiteral("t_budg_dtl.acc_no"), QStringLiteral("예산번호")},
        {QStringLiteral("t_budg_dtl.in_mon"), QStringLiteral("결산액")},
        {QStringLiteral("t_budg_calc.acc_no"), QStringLiteral("예산번호")},
        {QStringLiteral("t_budg_calc.seq_no"), QStringLiteral("예산 줄 순번")},
        {QStringLiteral("t_acc_mst.emp_no"), QStringLiteral("작성자 사원번호")},
        {QStringLiteral("t_budg_mst.ver_no"), QStringLiteral("예산 차수")},
        {QStringLiteral("t_budg_ver.budg_year"), QStringLiteral("예산 연도")},
        {QStringLiteral("t_budg_ver.ver_no"), QStringLiteral("차수")},
        {QStringLiteral("t_budg_ver.ver_nm"), QStringLiteral("차수 이름")},
        {QStringLiteral("t_budg_ver.open_date"), QStringLiteral("편성일")},
        {QStringLiteral("t_budg_ver.decide_date"), QStringLiteral("의결일")},
        {QStringLiteral("t_budg_ver.state_cd"), QStringLiteral("상태")},
        {QStringLiteral("t_budg_ver.open_emp_id"), QStringLiteral("편성한 사용자 ID")},
        {QStringLiteral("t_budg_ver.open_emp_nm"), QStringLiteral("편성한 사람")},
        {QStringLiteral("t_budg_ver.open_time"), QStringLiteral("편성 일시")},
        {QStringLiteral("t_budg_ver.close_emp_id"), QStringLiteral("확정한 사용자 ID")},
        {QStringLiteral("t_budg_ver.close_emp_nm"), QStringLiteral("확정한 사람")},
        {QStringLiteral("t_budg_ver.close_time"), QStringLiteral("확정 일시")},
        {QStringLiteral("t_budg_ver.reopen_emp_nm"), QStringLiteral("확정 취소한 사람")},
        {QStringLiteral("t_budg_ver.reopen_time"), QStringLiteral("확정 취소 일시")},
        {QStringLiteral("t_budg_ver.reopen_reason"), QStringLiteral("확정 취소 사유")},
        {QStringLiteral("t_budg_trans.acc_no"), QStringLiteral("전용번호")},
        {QStringLiteral("t_budg_trans.in_date"), QStringLiteral("전용일")},
        {QStringLiteral("t_budg_trans.from_chld_cd"), QStringLiteral("보내는 목")},
        {QStringLiteral("t_budg_trans.to_chld_cd"), QStringLiteral("받는 목")},
        {QStringLiteral("t_budg_trans.trans_mon"), QStringLiteral("전용액")},
        {QStringLiteral("t_budg_trans.reason"), QStringLiteral("사유")},
        {QStringLiteral("t_budg_trans.appr_emp_id"), QStringLiteral("승인한 사용자 ID")},
        {QStringLiteral("t_budg_trans.appr_emp_nm"), QStringLiteral("승인한 사람")},
        {QStringLiteral("t_budg_trans.appr_date"), QStringLiteral("승인일")},
        {QStringLiteral("t_budg_trans.board_date"), QStringLiteral("이사회 의결일")},
        {QStringLiteral("t_acc_code.chld_cd"), QStringLiteral("목")},
        {QStringLiteral("t_acc_code.gov_cd"), QStringLiteral("계정 과목코드")}};
    // acc_no shows how far the overrides reach: "예산번호" in t_budg_mst, t_budg_dtl and t_budg_calc,
    // "전용번호" in t_budg_trans, and the common "결의번호" everywhere else. Columns such as backup_time
    // or trans_mon have entries only here, so in any other table they would show their stored
    // name.
    return captions;
}

} // namespace

// The lookup is case-sensitive, so "T_ACC_DTL" comes back unchanged while table("t_budg_trans")
// gives "예산 전용".
QString table(const QString& name)
{
    return tables().value(name, name);
}

// True exactly when column() would find a caption instead of falling back to the bare name.
bool hasColumnCaption(const QString& table, const QString& column)
{
    // Both checks are needed because most columns have only a common entry. ("t_budg_trans",
    // "reason") is true through its per-table entry, while ("t_company", "reason") is false
    // because "reason" has no common entry.
    return perTable().contains(table + u'.' + column) || common().contains(column);
}

QString column(const QString& table, const QString& column)
{
    // constFind does one lookup for both the presence test and the value, where contains followed
    // by value would search twice.
    const auto own = perTable().constFind(table + u'.' + column);
    // cend() belongs to the same static hash that constFind searched, since perTable() returns one
    // instance on every call, so the iterators are comparable.
    if (own != perTable().cend())
        return own.value();
    // Reached when the table has no override of its own. A column in neither hash comes back as
    // given, e.g. ("t_company", "ver_no") gives "ver_no", since ver_no has only per-table entries.
    return common().value(column, column);
}

} // namespace SchemaCaptions
