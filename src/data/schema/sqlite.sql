-- Schema of the accounting database (sqlite). Statements end with ";" at line end.

CREATE TABLE t_my_office (
    gb_comp_no VARCHAR(6) NOT NULL,
    comp_nm VARCHAR(100),
    busi_no VARCHAR(30),
    ceo_nm VARCHAR(50),
    phone_no VARCHAR(30),
    fax_no VARCHAR(30),
    email VARCHAR(50),
    zip_no VARCHAR(10),
    addr1 VARCHAR(200),
    type_nm VARCHAR(50),
    item_nm VARCHAR(100),
    acc_year VARCHAR(4),
    busi_cd VARCHAR(3),
    user_id VARCHAR(20),
    appr_line VARCHAR(100),
    remarks VARCHAR(250),
    use_yn VARCHAR(2),
    zr_comp_cd VARCHAR(20),
    zr_conn_cd VARCHAR(20),
    reg_date VARCHAR(10),
    upd_date VARCHAR(10),
    CONSTRAINT pk_my_office PRIMARY KEY (gb_comp_no)
);

CREATE TABLE t_employee (
    gb_comp_no VARCHAR(6) NOT NULL,
    seq_no VARCHAR(5),
    emp_no VARCHAR(20),
    emp_nm VARCHAR(20),
    per_no VARCHAR(20),
    phone_no VARCHAR(30),
    mp_no VARCHAR(30),
    email VARCHAR(30),
    zip_no VARCHAR(10),
    addr1 VARCHAR(200),
    addr2 VARCHAR(100),
    emp_id VARCHAR(20),
    emp_pw VARCHAR(128),
    admin_cd VARCHAR(2),
    dept_cd VARCHAR(20),
    busi_cd VARCHAR(3),
    use_yn VARCHAR(2),
    ent_date VARCHAR(10),
    ret_date VARCHAR(10),
    remarks VARCHAR(100),
    reg_date VARCHAR(10),
    upd_date VARCHAR(10),
    CONSTRAINT uq_employee_emp_id UNIQUE (emp_id),
    CONSTRAINT uq_employee_org_seq_no UNIQUE (gb_comp_no, seq_no),
    CONSTRAINT uq_employee_org_emp_no UNIQUE (gb_comp_no, emp_no)
);

CREATE TABLE t_login_hist (
    my_id INTEGER PRIMARY KEY AUTOINCREMENT,
    gb_comp_no VARCHAR(6) NOT NULL,
    login_id VARCHAR(50),
    succ_yn VARCHAR(1),
    reg_date VARCHAR(10),
    input_time VARCHAR(19)
);
CREATE INDEX ix_login_hist_1 ON t_login_hist (login_id, succ_yn);

CREATE TABLE t_busi_code (
    gb_comp_no VARCHAR(6) NOT NULL,
    busi_cd VARCHAR(3),
    busi_nm VARCHAR(100),
    sort_no INTEGER,
    use_yn VARCHAR(2),
    reg_date VARCHAR(10),
    upd_date VARCHAR(10),
    remarks VARCHAR(250),
    CONSTRAINT uq_busi_code_org_busi_cd UNIQUE (gb_comp_no, busi_cd)
);

CREATE TABLE t_budg_code (
    my_id INTEGER PRIMARY KEY AUTOINCREMENT,
    gb_comp_no VARCHAR(6) NOT NULL,
    busi_cd VARCHAR(3),
    clss_cd VARCHAR(2),
    lvl_cd VARCHAR(2),
    chld_cd VARCHAR(20),
    prts_cd VARCHAR(20),
    gov_cd VARCHAR(20),
    budg_nm VARCHAR(100),
    sort_no INTEGER,
    use_yn VARCHAR(2),
    reg_date VARCHAR(10),
    remarks VARCHAR(200),
    CONSTRAINT uq_budg_code_org_chld_cd UNIQUE (gb_comp_no, chld_cd)
);
CREATE INDEX ix_budg_code_1 ON t_budg_code (gb_comp_no, busi_cd, clss_cd, lvl_cd, prts_cd);
CREATE INDEX ix_budg_code_2 ON t_budg_code (gb_comp_no, busi_cd, gov_cd);

CREATE TABLE t_acc_code (
    my_id INTEGER PRIMARY KEY AUTOINCREMENT,
    gb_comp_no VARCHAR(6) NOT NULL,
    busi_cd VARCHAR(3),
    clss_cd VARCHAR(2),
    chld_cd VARCHAR(20),
    gov_cd VARCHAR(20),
    acc_cd VARCHAR(20),
    acc_nm VARCHAR(50),
    sort_no INTEGER,
    use_yn VARCHAR(2),
    remarks VARCHAR(200),
    reg_date VARCHAR(10),
    CONSTRAINT uq_acc_code_org_busi_cd_clss_cd_acc_cd UNIQUE (gb_comp_no, busi_cd, clss_cd, acc_cd)
);
CREATE INDEX ix_acc_code_1 ON t_acc_code (gb_comp_no, busi_cd, chld_cd);

CREATE TABLE t_budg_mst (
    gb_comp_no VARCHAR(6) NOT NULL,
    busi_cd VARCHAR(3),
    chld_cd VARCHAR(20),
    acc_no VARCHAR(20),
    in_date VARCHAR(10),
    emp_no VARCHAR(20),
    reg_date VARCHAR(10),
    CONSTRAINT uq_budg_mst_org_busi_cd_acc_no UNIQUE (gb_comp_no, busi_cd, acc_no)
);
CREATE INDEX ix_budg_mst_1 ON t_budg_mst (gb_comp_no, busi_cd, in_date);
CREATE INDEX ix_budg_mst_2 ON t_budg_mst (gb_comp_no, busi_cd, chld_cd);

CREATE TABLE t_budg_dtl (
    my_id INTEGER PRIMARY KEY AUTOINCREMENT,
    gb_comp_no VARCHAR(6) NOT NULL,
    busi_cd VARCHAR(3),
    acc_no VARCHAR(20),
    seq_no VARCHAR(2),
    summary VARCHAR(100),
    pri_mon NUMERIC(12,0),
    in_mon NUMERIC(12,0),
    reg_date VARCHAR(10),
    CONSTRAINT uq_budg_dtl_org_busi_cd_acc_no_seq_no UNIQUE (gb_comp_no, busi_cd, acc_no, seq_no)
);

CREATE TABLE t_budg_calc (
    my_id INTEGER PRIMARY KEY AUTOINCREMENT,
    gb_comp_no VARCHAR(6) NOT NULL,
    busi_cd VARCHAR(3),
    acc_no VARCHAR(20),
    seq_no VARCHAR(2),
    calc_no VARCHAR(3),
    calc_text VARCHAR(200),
    unit_mon NUMERIC(12,0),
    qty NUMERIC(12,2),
    in_mon NUMERIC(12,0),
    remarks VARCHAR(200),
    reg_date VARCHAR(10),
    CONSTRAINT uq_budg_calc_org_busi_cd_acc_no_seq_no_calc_no UNIQUE (gb_comp_no, busi_cd, acc_no, seq_no, calc_no)
);

CREATE TABLE t_acc_mst (
    gb_comp_no VARCHAR(6) NOT NULL,
    busi_cd VARCHAR(3),
    clss_cd VARCHAR(2),
    acc_no VARCHAR(20),
    chld_cd VARCHAR(20),
    acc_cd VARCHAR(20),
    in_date VARCHAR(10),
    appr_date VARCHAR(10),
    cash_date VARCHAR(10),
    incm_date VARCHAR(10),
    emp_no VARCHAR(20),
    prn_yn VARCHAR(1),
    remarks VARCHAR(200),
    reg_date VARCHAR(10),
    CONSTRAINT uq_acc_mst_org_busi_cd_acc_no UNIQUE (gb_comp_no, busi_cd, acc_no)
);
CREATE INDEX ix_acc_mst_1 ON t_acc_mst (gb_comp_no, busi_cd, in_date);
CREATE INDEX ix_acc_mst_2 ON t_acc_mst (gb_comp_no, busi_cd, cash_date);
CREATE INDEX ix_acc_mst_3 ON t_acc_mst (gb_comp_no, busi_cd, chld_cd, acc_cd);

CREATE TABLE t_acc_dtl (
    my_id INTEGER PRIMARY KEY AUTOINCREMENT,
    gb_comp_no VARCHAR(6) NOT NULL,
    busi_cd VARCHAR(3),
    clss_cd VARCHAR(2),
    acc_no VARCHAR(20),
    seq_no VARCHAR(2),
    summary VARCHAR(100),
    in_mon NUMERIC(12,0),
    comp_no VARCHAR(6),
    comp_nm VARCHAR(100),
    remarks VARCHAR(200),
    reg_date VARCHAR(10),
    CONSTRAINT uq_acc_dtl_org_busi_cd_clss_cd_acc_no_seq_no UNIQUE (gb_comp_no, busi_cd, clss_cd, acc_no, seq_no)
);
CREATE INDEX ix_acc_dtl_1 ON t_acc_dtl (gb_comp_no, busi_cd, comp_no);

CREATE TABLE t_company (
    gb_comp_no VARCHAR(6) NOT NULL,
    comp_no VARCHAR(6),
    comp_nm VARCHAR(100),
    ceo_nm VARCHAR(50),
    busi_no VARCHAR(30),
    per_no VARCHAR(20),
    manager VARCHAR(50),
    phone_no VARCHAR(50),
    mp_no VARCHAR(50),
    fax_no VARCHAR(30),
    type_nm VARCHAR(50),
    item_nm VARCHAR(100),
    email VARCHAR(50),
    zip_no VARCHAR(10),
    addr1 VARCHAR(150),
    addr2 VARCHAR(100),
    reg_date VARCHAR(10),
    upd_date VARCHAR(10),
    remarks VARCHAR(250),
    send_yn VARCHAR(2),
    sec_cd VARCHAR(2),
    pay_day VARCHAR(2),
    emp_cnt INTEGER,
    bank_nm VARCHAR(50),
    account_no VARCHAR(30),
    account_nm VARCHAR(50),
    hometax_id VARCHAR(20),
    tax_office_cd VARCHAR(10),
    bank_cms_cd VARCHAR(20),
    CONSTRAINT uq_company_comp_no UNIQUE (comp_no)
);
CREATE INDEX ix_company_1 ON t_company (gb_comp_no, comp_nm);
